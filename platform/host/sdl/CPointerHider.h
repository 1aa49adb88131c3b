#pragma once

#include <cstdint>

// The pointer over the game's window goes away after a second without moving, in a window as
// on the full screen, and comes back with the next move.
class CPointerHider
{
  public:
    static constexpr uint64_t kDelay = 1000; // ms

    void OnMove(uint64_t nNow)
    {
        m_nLastMove = nNow;
        m_bStarted = true;
    }
    // Whether the pointer should show now.
    bool IsShown(uint64_t nNow)
    {
        if (!m_bStarted)
        {
            OnMove(nNow); // the clock starts with the window
        }
        return nNow - m_nLastMove < kDelay;
    }

  private:
    bool m_bStarted = false;
    uint64_t m_nLastMove = 0;
};
