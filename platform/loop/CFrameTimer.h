#pragma once

#include <cstdint>

class CClock;

// Paces the frame loop to a fixed rate by sleeping for the rest of each frame's slot. Slot
// lengths come from a 1/65536 ms fixed-point period, so 30 fps runs 33, 33, 33, 34, then
// 33, 33, 34 ms repeating.
class CFrameTimer
{
  public:
    // Uses the current host's clock when lpClock is null.
    explicit CFrameTimer(CClock* lpClock = nullptr);

    void SetFrameRate(int nFramesPerSecond);
    void PaceFrame();
    // The schedule goes on from now: the time before it is not made up.
    void StartNewSlot();

    static constexpr uint64_t kRestartLateness = 250;

  private:
    CClock* m_lpClock;
    uint64_t m_nPeriod = 0;    // 1/65536 ms
    uint64_t m_nRemainder = 0; // 1/65536 ms
    uint64_t m_nSlotStart = 0; // ms
};
