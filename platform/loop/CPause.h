#pragma once

#include "platform/surface/CDIB32.h"

#include <cstdint>

class CHost;
class CKeyMap;
class CFrameTimer;
class CDIBDraw;
class CPauseMenu;

// Stands the frame loop still: by hand (the pause key: P, Pause or the pad's Y), or while the
// window is in the background when the player lets that pause the game. No frame runs, the
// host sleeps until it has events (a paused game costs no processor time), the last frame is
// shown dimmed over the window, not drawn into the game's own, and when the game goes on the
// frame timer starts a new slot, so no frames run to make up the time. Paused by hand on a
// host with a pause menu, the menu is shown over the still picture and drives it: Resume (or
// the pause keys) goes on, Quit the game ends the loop as a closed window does. A host that never
// pauses (the headless runner) plays straight through, so every replay is unchanged.
class CPause
{
  public:
    // Each channel of the still picture is this much darker.
    static constexpr uint32_t kDim = 0x606060;

    // Uses the current host when lpHost is null.
    CPause(CKeyMap& keys, CFrameTimer& timer, CDIBDraw& screen, CHost* lpHost = nullptr);

    // At the top of each frame, after the key map's Refresh. Returns at once while the game
    // plays; paused, it returns once the game goes on (true, with the key map as that frame's
    // Refresh left it) or the window was asked to close or the player quit from the menu
    // (false).
    bool Hold();

    // Frames held so far; frame N is the N-th call of Hold.
    uint64_t GetFrame() const { return m_nFrame; }

  private:
    // Sleeps until the game goes on (true) or the window was asked to close or the menu
    // quit (false).
    bool WaitToGoOn(bool bByHand);
    // Closes the menu when one is open; returns bGoesOn.
    static bool CloseMenu(CPauseMenu* lpMenu, bool bGoesOn);
    // A status line on standard error for each pause and each going on, when
    // STARCATCH_PAUSE_LOG is set (the display test follows the game by it).
    void Log(const char* lpWhat) const;

    CKeyMap& m_Keys;
    CFrameTimer& m_Timer;
    CDIBDraw& m_Screen;
    CHost* m_lpHost;
    CDIB32 m_Still;
    uint64_t m_nFrame = 0;
    bool m_bLog = false;
};
