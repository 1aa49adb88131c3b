#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDIB32;
class CPauseMenu;
struct WindowOptions;

// Time source of the frame timer: a monotonic 64-bit millisecond clock and a sleep.
class CClock
{
  public:
    virtual ~CClock() = default;
    virtual uint64_t GetTicks() = 0;
    virtual void Sleep(uint32_t nMilliseconds) = 0;
    // True once after the clock's owner stalled the loop on purpose (a display switch, a
    // pause): the frame timer then starts a new slot instead of running frames to catch up.
    virtual bool TakeNewSlotRequest() { return false; }
};

// Keyboard state indexed by set-1 scan code, 0x80 added for extended keys.
using CKeyboardState = std::array<bool, 256>;

// Every connected gamepad together: a button is down when it is down on any pad, and each
// axis of the left stick (-32768 to 32767, y growing downwards) is the one pushed furthest.
struct CPadState
{
    enum EButton
    {
        kUp,
        kDown,
        kLeft,
        kRight,
        kA, // the south face button
        kStart,
        kBack,
        kB, // east
        kX, // west
        kY, // north
        kLeftShoulder,
        kRightShoulder,
        kLeftStick, // the sticks pressed in
        kRightStick,
        kGuide,
        kButtonCount,
    };
    std::array<bool, kButtonCount> abButton{};
    int nLeftX = 0;
    int nLeftY = 0;
};

// The one seam between the kit and the operating system. The SDL host drives a real window;
// the headless host replays a key script on a virtual clock.
class CHost : public CClock
{
  public:
    // Creates and shows the window; false (with a message on standard error) when it cannot.
    virtual bool OpenWindow(const WindowOptions& options) = 0;
    virtual void CloseWindow() = 0;
    // Handles waiting events; false once the window was asked to close.
    virtual bool PumpEvents() = 0;
    // All keys up while the window does not have the keyboard focus.
    virtual void GetKeyboardState(CKeyboardState& state) = 0;
    // The same for gamepads; a host without them reports none.
    virtual void GetPadState(CPadState& state) { state = CPadState{}; }
    // Shows the finished 640 x 480 frame.
    virtual void Present(const CDIB32& frame) = 0;
    // A modal message box where there is a display; the kit has already written standard error.
    virtual void ShowMessage(const std::string& strTitle, const std::string& strText) = 0;
    // Something the game goes on without (progress not saved, a game not recorded), already
    // on standard error: also in a box where the player has no standard error to look at.
    virtual void ShowTrouble(const std::string& /*strText*/) {}

    // Pausing, for a host with a window or a page. The headless runner and a replay never
    // pause, so a replay runs exactly as it was recorded.
    virtual bool CanPause() const { return false; }
    // True while the window is in the background (lost the focus, or minimised) and the
    // player lets that pause the game.
    virtual bool IsInBackground() const { return false; }
    // Sleeps until the window system has something to say, then handles it as PumpEvents
    // does: a paused game costs no processor time. False once the window was asked to close.
    virtual bool WaitEvents() = 0;
    // Shows picture instead of the game's frame until the next Present, repainting it as the
    // window needs; the game's own frame stays as it was.
    virtual void PresentStill(const CDIB32& /*picture*/) {}
    // The player's key bindings as "action=names" lines, none for the defaults.
    virtual std::vector<std::string> GetKeyBindings() const { return {}; }
    // Where those lines come from, as a warning about them names it.
    virtual std::string GetKeyBindingsOrigin() const { return "settings.ini: [Keys]"; }
    // Grows by one each time GetKeyBindings changes while the game runs (the options screen,
    // or a recording that noted a change): the game then maps its keys again at once.
    virtual unsigned GetKeyBindingsVersion() const { return 0; }
    // What a pause by hand shows, nullptr for a plain dimmed picture.
    virtual CPauseMenu* GetPauseMenu() { return nullptr; }
    // A tap or click on the picture since the last call, in the 640 x 480 frame's pixels.
    virtual bool TakeTap(int& /*nX*/, int& /*nY*/) { return false; }

    // Memory the host shows without a copy (a window's own surface), for the screen to draw
    // the next frames straight into; nullptr where there is none. Before the host lets go of
    // it, it moves the user's pixels back (ReleaseFrameMemory).
    virtual uint32_t* GetFrameMemory(int /*nWidth*/, int /*nHeight*/) { return nullptr; }
    void SetFrameMemoryUser(CDIB32* lpSurface) { m_lpFrameUser = lpSurface; }

    static CHost* GetCurrent() { return s_lpCurrent; }
    static void SetCurrent(CHost* lpHost) { s_lpCurrent = lpHost; }

  protected:
    // Hands the frame memory's pixels back to the surface drawing in it.
    void ReleaseFrameMemory();

  private:
    CDIB32* m_lpFrameUser = nullptr;
    static inline CHost* s_lpCurrent = nullptr;
};
