#include "platform/loop/CFrameTimer.h"

#include "platform/CHost.h"

CFrameTimer::CFrameTimer(CClock* lpClock) : m_lpClock(lpClock ? lpClock : CHost::GetCurrent()) {}

void CFrameTimer::SetFrameRate(int nFramesPerSecond)
{
    if (nFramesPerSecond < 1)
    {
        nFramesPerSecond = 1;
    }
    m_nPeriod = 65536000u / static_cast<uint64_t>(nFramesPerSecond);
    m_nRemainder = 0;
    m_nSlotStart = m_lpClock->GetTicks();
}

void CFrameTimer::StartNewSlot()
{
    m_nSlotStart = m_lpClock->GetTicks();
}

void CFrameTimer::PaceFrame()
{
    if (m_lpClock->TakeNewSlotRequest())
    {
        StartNewSlot();
    }
    m_nRemainder = (m_nRemainder % 65536u) + m_nPeriod;
    const uint64_t nSlot = m_nRemainder / 65536u;
    const uint64_t nNow = m_lpClock->GetTicks();
    // The clock is monotonic, but never trust it to be: a step back counts as no time passed.
    const uint64_t nElapsed = nNow >= m_nSlotStart ? nNow - m_nSlotStart : 0;
    if (nElapsed < nSlot)
    {
        m_lpClock->Sleep(static_cast<uint32_t>(nSlot - nElapsed));
        m_nSlotStart += nSlot;
        return;
    }
    const uint64_t nLate = nElapsed - nSlot;
    // A little late: catch up over the next frames. Very late (a stall, a debugger, a
    // suspended machine): restart the schedule rather than race through a burst of frames.
    m_nSlotStart = nLate < kRestartLateness ? nNow - nLate : nNow;
}
