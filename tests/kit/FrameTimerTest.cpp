#include "platform/loop/CFrameTimer.h"
#include "tests/CFakeHost.h"

#include <gtest/gtest.h>

namespace
{
// Runs frames that take nWork ms each and returns what each frame slept.
std::vector<uint32_t> RunFrames(CFakeHost& host, CFrameTimer& timer, int nFrames,
                                uint64_t nWork = 0)
{
    host.m_anSleep.clear();
    std::vector<uint32_t> an;
    for (int i = 0; i < nFrames; ++i)
    {
        host.m_nNow += nWork;
        size_t nBefore = host.m_anSleep.size();
        timer.PaceFrame();
        an.push_back(host.m_anSleep.size() > nBefore ? host.m_anSleep.back() : 0);
    }
    return an;
}
} // namespace

TEST(FrameTimer, ThirtyFramesRunThe33_33_33_34Schedule)
{
    CFakeHost host;
    host.m_nNow = 1000;
    CFrameTimer timer(&host);
    timer.SetFrameRate(30);
    EXPECT_EQ(RunFrames(host, timer, 10),
              (std::vector<uint32_t>{33, 33, 33, 34, 33, 33, 34, 33, 33, 34}));
    // 30 frames are one second, give or take the fixed-point remainder.
    EXPECT_EQ(host.m_nNow, 1000u + 33 * 7 + 34 * 3);
}

TEST(FrameTimer, SleepsOnlyTheRestOfTheSlot)
{
    CFakeHost host;
    CFrameTimer timer(&host);
    timer.SetFrameRate(30);
    EXPECT_EQ(RunFrames(host, timer, 3, 10), (std::vector<uint32_t>{23, 23, 23}));
}

TEST(FrameTimer, AFrame100MsLateIsCaughtUpWithoutSleeping)
{
    CFakeHost host;
    CFrameTimer timer(&host);
    timer.SetFrameRate(30);
    RunFrames(host, timer, 1); // slot 33, slept 33: now 33
    host.m_nNow += 33 + 100;   // the second frame (slot 33) overruns by 100 ms
    host.m_anSleep.clear();
    timer.PaceFrame();
    EXPECT_TRUE(host.m_anSleep.empty());
    // The next slots are 33, 34, 33, 33, 34: 100 ms are made up over three frames, the fourth
    // frame sleeps again for what is left of its slot.
    auto an = RunFrames(host, timer, 5);
    EXPECT_EQ(an, (std::vector<uint32_t>{0, 0, 0, 33, 34}));
}

TEST(FrameTimer, AFrame300MsLateRestartsTheSchedule)
{
    CFakeHost host;
    CFrameTimer timer(&host);
    timer.SetFrameRate(30);
    RunFrames(host, timer, 1);
    host.m_nNow += 33 + 300;
    host.m_anSleep.clear();
    timer.PaceFrame();
    EXPECT_TRUE(host.m_anSleep.empty());
    // No burst of fast frames follows: the next frame sleeps its whole slot.
    EXPECT_EQ(RunFrames(host, timer, 3), (std::vector<uint32_t>{33, 34, 33}));
}

TEST(FrameTimer, ClocksPast32BitsKeepTheSchedule)
{
    CFakeHost host;
    host.m_nNow = (uint64_t{1} << 32) - 40; // a 32-bit millisecond count would wrap here
    CFrameTimer timer(&host);
    timer.SetFrameRate(30);
    EXPECT_EQ(RunFrames(host, timer, 4), (std::vector<uint32_t>{33, 33, 33, 34}));
}

TEST(FrameTimer, AfterAStallTheHostAsksForANewSlotAndNoBurstOfFramesFollows)
{
    // A display switch (or a pause) holds the loop for 120 ms: late, but under the restart
    // limit, so the timer alone would run the next frames without sleeping to catch up.
    for (bool bAsked : {false, true})
    {
        CFakeHost host;
        CFrameTimer timer(&host);
        timer.SetFrameRate(30);
        RunFrames(host, timer, 3);
        host.m_nNow += 120;
        host.m_bNewSlot = bAsked;
        const auto an = RunFrames(host, timer, 4);
        if (bAsked)
        {
            EXPECT_EQ(an, (std::vector<uint32_t>{34, 33, 33, 34})) << "a whole slot each";
        }
        else
        {
            EXPECT_EQ(an[0], 0u) << "without the request the lost time is made up";
        }
        EXPECT_FALSE(host.m_bNewSlot) << "the request is taken once";
    }
    // Asking directly does the same.
    CFakeHost host;
    CFrameTimer timer(&host);
    timer.SetFrameRate(30);
    RunFrames(host, timer, 1);
    host.m_nNow += 200;
    timer.StartNewSlot();
    EXPECT_EQ(RunFrames(host, timer, 1), (std::vector<uint32_t>{33}));
}
