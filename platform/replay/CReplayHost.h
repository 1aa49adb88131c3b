#pragma once

#include "platform/CHost.h"
#include "platform/input/CKeyScript.h"

#include <cstdint>
#include <string>
#include <vector>

// Plays a recording back in a real window: the window, its events, the clock and the frames
// are the host's, the keyboard and the pads are the recording's. Of the real keys only Esc
// and the pad's B do anything: pressed and let go, either ends the playback, as the window's
// close does; so does the recording's end.
class CReplayHost : public CHost
{
  public:
    CReplayHost(CHost& host, const CKeyScript& script, uint64_t nFrames,
                std::vector<std::string> astrBinding);

    bool OpenWindow(const WindowOptions& options) override { return m_Host.OpenWindow(options); }
    void CloseWindow() override { m_Host.CloseWindow(); }
    bool PumpEvents() override;
    void GetKeyboardState(CKeyboardState& state) override { state = m_abKey; }
    void GetPadState(CPadState& state) override { state = m_Pad; }
    // The frame goes to the host as a copy: the host's own memory would be lent to the screen
    // through this host, which the host cannot take back.
    void Present(const CDIB32& frame) override { m_Host.Present(frame); }
    uint64_t GetTicks() override { return m_Host.GetTicks(); }
    void Sleep(uint32_t nMilliseconds) override { m_Host.Sleep(nMilliseconds); }
    bool TakeNewSlotRequest() override { return m_Host.TakeNewSlotRequest(); }
    void ShowMessage(const std::string& strTitle, const std::string& strText) override
    {
        m_Host.ShowMessage(strTitle, strText);
    }
    // A replay never pauses (CanPause is false): it runs as it was recorded.
    bool WaitEvents() override { return m_Host.WaitEvents(); }
    // The keys as the recorded game had them bound, not as the player's settings now say.
    std::vector<std::string> GetKeyBindings() const override { return m_astrBinding; }
    std::string GetKeyBindingsOrigin() const override { return "the recording's keys lines:"; }
    // Moves at each frame whose "FRAME keys" lines change the bindings.
    unsigned GetKeyBindingsVersion() const override { return m_nBindingsVersion; }

    uint64_t GetFrame() const { return m_nFrame; }

  private:
    CHost& m_Host;
    std::vector<CKeyScript::CEvent> m_aEvent;
    size_t m_nNextEvent = 0;
    uint64_t m_nFrames;
    uint64_t m_nFrame = 0;
    bool m_bEnded = false;
    bool m_bEscSeenDown = false; // the player's Esc went down during the replay
    bool m_bBSeenDown = false;   // and the pad's B
    CKeyboardState m_abKey{};
    CPadState m_Pad{};
    std::vector<std::string> m_astrBinding;
    std::vector<CKeyScript::CBindingChange> m_aBindingChange;
    size_t m_nNextChange = 0;
    unsigned m_nBindingsVersion = 0;
};
