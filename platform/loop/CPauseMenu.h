#pragma once

#include "platform/surface/CDIB32.h"

class CKeyDevice;

// What a pause by hand shows over the dimmed frozen frame, where the host has one (the window,
// the page): drawn into a copy of the still picture and shown by the host's PresentStill, never
// into the game's frame, so no recording and no replay ever sees it. CPause drives it.
class CPauseMenu
{
  public:
    enum class EResult
    {
        kStay,   // still open
        kResume, // Resume, or back out of the top level
        kQuit,   // Quit the game
    };
    virtual ~CPauseMenu() = default;
    // The pause began by hand: the menu opens at its top over still (already dimmed).
    virtual void Open(const CDIB32& still) = 0;
    // After each refresh of the keys while paused: the keyboard (set-1 codes) and pad devices
    // as the key map's Refresh left them (edges from IsDown and WasDown), and the taps the host
    // took. Redraws and shows the still with the menu when anything changed.
    virtual EResult Update(const CKeyDevice& keyboard, const CKeyDevice& pad) = 0;
    // While it waits for a key to bind, every key is the menu's: the pause keys do not resume.
    virtual bool IsCapturing() const { return false; }
    // The game goes on (or the window closes): anything the menu started is ended.
    virtual void Close() = 0;
};
