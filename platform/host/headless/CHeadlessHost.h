#pragma once

#include "platform/CHost.h"
#include "platform/input/CKeyScript.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Runs the game without a window: keys come from a script, time from a virtual clock that
// moves only when the game sleeps, and presented frames are kept for traces and dumps.
class CHeadlessHost : public CHost
{
  public:
    CHeadlessHost(const CKeyScript& script, uint64_t nMaxFrames);

    bool OpenWindow(const WindowOptions& options) override;
    void CloseWindow() override {}
    bool PumpEvents() override;
    // The runner never pauses (CanPause is false): nothing is waited for.
    bool WaitEvents() override { return !m_bClosed; }
    void GetKeyboardState(CKeyboardState& state) override { state = m_abKey; }
    void GetPadState(CPadState& state) override { state = m_Pad; }
    void Present(const CDIB32& frame) override;
    uint64_t GetTicks() override { return m_nTicks; }
    void Sleep(uint32_t nMilliseconds) override { m_nTicks += nMilliseconds; }
    void ShowMessage(const std::string& strTitle, const std::string& strText) override;

    // A replay's key bindings, put into the game's key map as the recorded game had them.
    void SetKeyBindings(std::vector<std::string> astrBinding)
    {
        m_astrBinding = std::move(astrBinding);
    }
    std::vector<std::string> GetKeyBindings() const override { return m_astrBinding; }
    std::string GetKeyBindingsOrigin() const override { return "the recording's keys lines:"; }
    // Moves at each frame whose "FRAME keys" lines change the bindings.
    unsigned GetKeyBindingsVersion() const override { return m_nBindingsVersion; }

    // Whether presented frames are kept for GetPresentedPixels (on unless told otherwise).
    void SetKeepFrames(bool bKeep) { m_bKeepFrames = bKeep; }

    // The frame now running, from 1.
    uint64_t GetFrame() const { return m_nFrame; }
    bool WasPresented() const { return m_nPresentedFrame == m_nFrame; }
    const std::vector<uint32_t>& GetPresentedPixels() const { return m_adwFrame; }

  private:
    std::vector<CKeyScript::CEvent> m_aEvent;
    size_t m_nNextEvent = 0;
    uint64_t m_nMaxFrames;
    uint64_t m_nFrame = 0;
    uint64_t m_nPresentedFrame = 0;
    uint64_t m_nTicks = 0;
    bool m_bClosed = false;
    CKeyboardState m_abKey{};
    CPadState m_Pad{};
    std::vector<uint32_t> m_adwFrame;
    bool m_bKeepFrames = true;
    std::vector<std::string> m_astrBinding;
    std::vector<CKeyScript::CBindingChange> m_aBindingChange;
    size_t m_nNextChange = 0;
    unsigned m_nBindingsVersion = 0;
};
