#pragma once

#include "platform/CHost.h"

#include <string>
#include <vector>

class CSettings;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;
struct CRect;
struct EmscriptenVisibilityChangeEvent;

// The browser host: frames into the page's canvas, keys from the page's keyboard events by
// their code, the clock from performance.now, and sleeps that hand the thread back to the
// browser (ASYNCIFY) until the display refresh nearest to the end of the sleep, so the frame
// loop stays as it is and each frame is drawn on a refresh. Gamepads come from the Gamepad API,
// read once a frame. The progress file lives in IndexedDB, synced after every change the game
// makes to it; so is settings.ini beside it, which the page's scale rule, the pause while
// hidden, the player's keys and the recordings kept come from. Only the rectangles the frame log
// says changed go to the canvas. The game pauses as on the desktop: by hand (with the pause
// menu, where the page has one), and while the tab is hidden or the page lost the focus, unless
// the player turned that off. Taps and clicks on the canvas reach the menu in frame pixels.
class CBrowserHost : public CHost
{
  public:
    CBrowserHost();
    ~CBrowserHost() override;

    bool OpenWindow(const WindowOptions& options) override;
    void CloseWindow() override;
    bool PumpEvents() override;
    bool CanPause() const override { return true; }
    bool IsInBackground() const override { return m_bPauseOnHidden && (m_bHidden || m_bFocusLost); }
    // Hands the thread to the browser until the page has an event for the game (a key, the
    // focus, the tab shown) or a pad may have changed.
    bool WaitEvents() override;
    void PresentStill(const CDIB32& picture) override;
    void GetKeyboardState(CKeyboardState& state) override;
    void GetPadState(CPadState& state) override;
    void Present(const CDIB32& frame) override;
    uint64_t GetTicks() override;
    void Sleep(uint32_t nMilliseconds) override;
    void ShowMessage(const std::string& strTitle, const std::string& strText) override;
    std::vector<std::string> GetKeyBindings() const override;
    unsigned GetKeyBindingsVersion() const override { return m_nKeysVersion; }
    CPauseMenu* GetPauseMenu() override { return m_lpMenu; }
    bool TakeTap(int& nX, int& nY) override;

    // The settings the page plays by, read before the game starts; their changes (the options,
    // or another tab's) are applied at once. nullptr: the defaults, nothing kept.
    void UseSettings(CSettings* lpSettings);
    // Another tab saved settings.ini: this one reads it again and plays by it.
    void ReloadSettings();
    void SetPauseMenu(CPauseMenu* lpMenu) { m_lpMenu = lpMenu; }

    // Set-1 scan code of a KeyboardEvent.code, 0 for a key the game does not use (its
    // default is then left to the browser).
    static int ToScanCode(const std::string& strCode);

  private:
    // The page lost the focus or was hidden: no key stays down.
    void ReleaseAllKeys();
    // Set-1 code of a key event the game takes: a game key, a key the player bound, or any
    // key while the pause menu waits for one to bind; else 0.
    int GameScanCode(const std::string& strCode) const;
    // Reads what the settings say now, and hands the page its part (the scale rule, the
    // recordings kept, each action's keys for the touch controls and the help).
    void ApplySettings();
    void SendKeysToPage();
    static int OnKey(int nType, const EmscriptenKeyboardEvent* lpEvent, void* lpThis);
    static int OnFocus(int nType, const EmscriptenFocusEvent* lpEvent, void* lpThis);
    static int OnVisibility(int nType, const EmscriptenVisibilityChangeEvent* lpEvent,
                            void* lpThis);

    CKeyboardState m_abDown{};
    CKeyboardState m_abLatched{};  // keys that went down since the last snapshot
    CKeyboardState m_abAgain{};    // pressed anew since a snapshot that had them down
    CKeyboardState m_abReported{}; // the last snapshot
    // The canvas's picture as its R, G, B, A bytes; only changed rectangles are converted.
    void Convert(const CDIB32& frame, const CRect& rc);

    std::vector<uint32_t> m_adwRgba;
    std::vector<int> m_anRect; // x, y, width, height of each rectangle to put
    bool m_bSlept = false;
    bool m_bWholeFrameDue = true;
    bool m_bHidden = false;
    bool m_bFocusLost = false;
    bool m_bStill = false; // in WaitEvents: the game stands still, taps may be the menu's
    bool m_bPauseOnHidden = true;
    CSettings* m_lpSettings = nullptr;
    unsigned m_nSettingsChanges = 0;
    std::vector<std::string> m_astrKeyLines;
    unsigned m_nKeysVersion = 0;
    CKeyboardState m_abBound{}; // keys the player's bindings name
    CPauseMenu* m_lpMenu = nullptr;
};
