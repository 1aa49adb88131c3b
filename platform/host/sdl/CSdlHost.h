#pragma once

#include "platform/CHost.h"
#include "platform/host/sdl/CDisplaySettings.h"
#include "platform/host/sdl/CFrameScaler.h"
#include "platform/host/sdl/CPointerHider.h"
#include "platform/host/sdl/CScreenWatcher.h"
#include "platform/store/CSettings.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;
class CInstanceLock;
class CSdlPads;

// The desktop host: one borderless SDL2 window showing the 640 x 480 frame, at a whole-number
// scale or full screen as the player chose (kept in the display settings), and gamepads. Every
// size is drawn by the kit into the window's own surface, only where the frame changed: no
// GPU is needed, and none is asked for (a renderer only where a driver has no surface).
class CSdlHost : public CHost
{
  public:
    CSdlHost();
    ~CSdlHost() override;

    // Raise requests from later copies arrive through the lock's channel.
    void SetInstanceLock(CInstanceLock* lpLock) { m_lpLock = lpLock; }
    // The player's settings, read once by the program and kept alive while the host is (a
    // replay's are not writable). Without them the host uses the defaults and keeps nothing.
    void UseSettings(CSettings* lpSettings)
    {
        m_lpSettings = lpSettings ? lpSettings : &m_OwnSettings;
    }
    // What a pause by hand shows (the entry point makes it); nullptr for the plain picture.
    void UseMenu(CPauseMenu* lpMenu) { m_lpMenu = lpMenu; }

    // Whether a window can be opened at all, before the game takes its single-copy lock:
    // false with the reason when there is no display. Once it has said yes, ShowMessage shows
    // its box even before a window is opened (a start turned away by a copy that does not
    // answer).
    bool CheckDisplay(std::string& strError);
    // True once the window is on the screen: it is shown with the first frame.
    bool IsWindowShown() const;
    SDL_Window* GetWindow() const { return m_lpWindow.get(); }

    bool OpenWindow(const WindowOptions& options) override;
    void CloseWindow() override;
    bool PumpEvents() override;
    void GetKeyboardState(CKeyboardState& state) override;
    void GetPadState(CPadState& state) override;
    void Present(const CDIB32& frame) override;
    uint32_t* GetFrameMemory(int nWidth, int nHeight) override;
    uint64_t GetTicks() override;
    void Sleep(uint32_t nMilliseconds) override;
    bool TakeNewSlotRequest() override;
    void ShowMessage(const std::string& strTitle, const std::string& strText) override;
    void ShowTrouble(const std::string& strText) override;
    bool CanPause() const override { return true; }
    bool IsInBackground() const override;
    bool WaitEvents() override;
    void PresentStill(const CDIB32& picture) override;
    std::vector<std::string> GetKeyBindings() const override { return m_lpSettings->GetKeyLines(); }
    unsigned GetKeyBindingsVersion() const override { return m_nKeyBindingsVersion; }
    CPauseMenu* GetPauseMenu() override { return m_lpMenu; }
    bool TakeTap(int& nX, int& nY) override;

    // Set-1 scan code (0x80 added for extended keys) of an SDL scancode, 0 when it has none.
    static int ToScanCode(int nSdlScancode);

  private:
    // Says why the window cannot be opened, in a box too; false.
    bool CannotOpen(const std::string& strWhy);
    bool InitVideo(std::string& strError);
    void ShowOnFirstFrame();
    void LetGoOfFrameMemory();
    bool CreateRenderer();
    // Puts the window in the state the settings ask for, and picks the way to present.
    void ApplyDisplay();
    void ChangeDisplay(int nScaleStep, bool bToggleFullscreen);
    // A change of the settings made while the game runs (the options): the display shown as
    // they say at once, and the key bindings' version moved when the keys changed.
    void FollowSettings();
    // F11, Alt+Enter, Alt+Plus and Alt+Minus: true when the key was one of them.
    bool HandleDisplayKey(const SDL_KeyboardEvent& key);
    int DisplayIndex() const;
    CDisplayLayout::CRect UsableArea() const;
    int MaxWindowScale() const;
    // What one pump of the queue saw, and the key that typed the next text: whether it was a
    // display key, and whether Alt was held then (the queue may already hold Alt's release).
    struct CPumpState
    {
        bool bMoved = false;
        bool bResized = false;
        bool bKeyWasDisplay = false;
        bool bKeyWithAlt = false;
    };
    void HandleKeyEvent(const SDL_KeyboardEvent& key, CPumpState& pump);
    void HandleWindowEvent(const SDL_WindowEvent& window, CPumpState& pump);
    // A resized window's surface is no longer the one lent to the screen.
    void TakeBackStaleSurface();
    // Through a renderer, where the driver has no window surface.
    void PresentToTexture(const CDIB32& frame);
    // The frame into the window's surface at the layout's place: only what changed, or all
    // of it with the bars.
    void PresentToSurface(const CDIB32& frame);
    // The last frame again, whole, at once: a switch never shows a black or stale picture
    // for a frame's time.
    void PresentLastFrame();
    // Once a second: the usable area; a window that no longer fits steps down, centred.
    void WatchScreen();
    void UpdatePointer(bool bMoved);
    // A left click on the still picture, as a tap in the frame's pixels.
    void HandleClick(int nX, int nY);

    struct CWindowDeleter
    {
        void operator()(SDL_Window* p) const;
    };
    struct CRendererDeleter
    {
        void operator()(SDL_Renderer* p) const;
    };
    struct CTextureDeleter
    {
        void operator()(SDL_Texture* p) const;
    };

    bool m_bVideo = false;
    bool m_bDisplayFound = false; // CheckDisplay saw one: a box can be shown before the window
    bool m_bCloseRequested = false;
    bool m_bShown = false;
    std::unique_ptr<SDL_Window, CWindowDeleter> m_lpWindow;
    std::unique_ptr<SDL_Renderer, CRendererDeleter> m_lpRenderer;
    std::unique_ptr<SDL_Texture, CTextureDeleter> m_lpTexture;
    CInstanceLock* m_lpLock = nullptr;
    CKeyboardState m_abLatched{};   // keys that went down since the last snapshot
    CKeyboardState m_abSwallowed{}; // display keys, held: hidden from the key map
    std::unique_ptr<CSdlPads> m_lpPads;
    CSettings m_OwnSettings;
    CSettings* m_lpSettings = &m_OwnSettings;
    CDisplaySettings m_Settings; // what the player chose, kept as chosen
    int m_nScale = 1;            // the window's scale now: the chosen one where it fits
    bool m_bSettingsReported = false;
    unsigned m_nSettingsSeen = 0; // the settings' change count last followed
    std::vector<std::string> m_astrKeysSeen;
    unsigned m_nKeyBindingsVersion = 0;
    unsigned m_nPumps = 0;
    uint32_t* m_lpBoundPixels = nullptr; // the window surface's pixels, lent to the screen
    bool m_bSurfaceOk = false;           // the window has a surface to copy 1x frames into
    int m_nFrameWidth = 640;
    int m_nFrameHeight = 480;
    // The window shows nothing we can rely on (new, exposed, restored, resized): the next
    // frame goes out whole; otherwise only what changed in it.
    bool m_bWholeFrameDue = true;
    std::vector<SDL_Rect> m_aUpdate;
    CFrameScaler m_Scaler;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> m_lpScratch{nullptr, nullptr};
    const CDIB32* m_lpLastFrame = nullptr; // the screen's frame, alive while the game runs
    bool m_bNewSlotDue = false;            // a switch stalled the loop: no catching up after
    CScreenWatcher m_Watcher;
    CPointerHider m_Pointer;
    bool m_bPointerShown = true;
    // Pausing: the focus went to another window; the picture shown while the game stands
    // still; inside WaitEvents.
    bool m_bFocusLost = false;
    std::unique_ptr<CDIB32> m_lpStill;
    bool m_bWaiting = false;
    CPauseMenu* m_lpMenu = nullptr;
    std::deque<std::pair<int, int>> m_aTap; // clicks on the still picture, oldest first
};
