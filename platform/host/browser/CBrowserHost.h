#pragma once

#include "platform/CHost.h"

#include <string>
#include <vector>

struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;
struct EmscriptenVisibilityChangeEvent;

// The browser host: frames into the page's canvas, keys from the page's keyboard events by
// their code, the clock from performance.now, and sleeps that hand the thread back to the
// browser (ASYNCIFY) until the display refresh nearest to the end of the sleep, so the frame
// loop stays as it is and each frame is drawn on a refresh. Gamepads come from the Gamepad API,
// read once a frame. The progress file lives in IndexedDB, synced after every change the game
// makes to it.
class CBrowserHost : public CHost
{
  public:
    CBrowserHost();
    ~CBrowserHost() override;

    bool OpenWindow(const WindowOptions& options) override;
    void CloseWindow() override;
    bool PumpEvents() override;
    // The page never pauses the game (CanPause is false): the browser itself stops a hidden
    // tab's timers.
    bool WaitEvents() override { return PumpEvents(); }
    void GetKeyboardState(CKeyboardState& state) override;
    void GetPadState(CPadState& state) override;
    void Present(const CDIB32& frame) override;
    uint64_t GetTicks() override;
    void Sleep(uint32_t nMilliseconds) override;
    void ShowMessage(const std::string& strTitle, const std::string& strText) override;

    // Set-1 scan code of a KeyboardEvent.code, 0 for a key the game does not use (its
    // default is then left to the browser).
    static int ToScanCode(const std::string& strCode);

  private:
    // The page lost the focus or was hidden: no key stays down.
    void ReleaseAllKeys();
    static int OnKey(int nType, const EmscriptenKeyboardEvent* lpEvent, void* lpThis);
    static int OnBlur(int nType, const EmscriptenFocusEvent* lpEvent, void* lpThis);
    static int OnVisibility(int nType, const EmscriptenVisibilityChangeEvent* lpEvent,
                            void* lpThis);

    CKeyboardState m_abDown{};
    CKeyboardState m_abLatched{}; // keys that went down since the last snapshot
    std::vector<uint32_t> m_adwRgba;
    bool m_bSlept = false;
};
