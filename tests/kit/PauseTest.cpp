/*
 * Runs CPause::Hold against a fake host whose keys, pad, clock and window state are set by hand. A
 * frame is keys.Refresh() followed by Hold(); while Hold waits, the host's m_fnOnWait changes the
 * input for the next look, so a pause plays out without real time or a window. The outcome is read
 * from Hold's result and from the host's counts of waits and stills. The first fixture has a host
 * without a menu of its own, the second one whose scripted menu answers as told.
 */
#include "platform/loop/CPause.h"

#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CFrameTimer.h"
#include "platform/loop/CPauseMenu.h"
#include "platform/screen/CDIBDraw.h"
#include "tests/CFakeHost.h"

#include <gtest/gtest.h>

namespace
{
// A host whose pad is set by hand, and which keeps the still picture it is shown.
struct CPauseHost : CFakeHost
{
    CPadState m_Pad;
    std::vector<uint32_t> m_adwStill;
    void GetPadState(CPadState& state) override { state = m_Pad; }
    void PresentStill(const CDIB32& picture) override
    {
        CFakeHost::PresentStill(picture);
        // The pixels are copied because the picture is lent for this call, while the tests look at
        // it after Hold has returned.
        m_adwStill.assign(picture.GetPtr(),
                          picture.GetPtr() + picture.GetWidth() * picture.GetHeight());
    }
};

// The member order matters: host comes first because the others are built with its address, and
// pause comes last because it is given keys, timer and screen.
struct PauseTest : ::testing::Test
{
    CPauseHost host;
    CKeyMap keys{&host};
    CFrameTimer timer{&host};
    CDIBDraw screen;
    CPause pause{keys, timer, screen, &host};
    PauseTest()
    {
        host.m_bCanPause = true;
        // At 30 frames a second a frame's slot is a little over 33 ms, which the background test
        // measures against.
        timer.SetFrameRate(30);
    }
    // One frame's top: the key snapshot, then the pause.
    bool Top()
    {
        // The snapshot has to be taken first, since Hold judges a push of P by the keys just read.
        keys.Refresh();
        return pause.Hold();
    }
    // The waits' script: at wait N (from 1) set key nScan to bDown, or the background.
    void OnWaits(std::vector<std::function<void()>> afn)
    {
        // The steps are captured by value, as the parameter is gone by the time Hold waits.
        host.m_fnOnWait = [this, afn]
        {
            // The clock moves 40 ms per wait, so a pause of two waits lasts 80 ms.
            host.m_nNow += 40;
            // Waits beyond the script change nothing but the clock, so the script itself has to
            // bring about the pause's end. The count is not reset here: a test that pauses twice
            // sets m_nWaits to 0 first.
            if (static_cast<size_t>(host.m_nWaits) <= afn.size())
            {
                afn[static_cast<size_t>(host.m_nWaits) - 1]();
            }
        };
    }
};
} // namespace

TEST_F(PauseTest, PPausesAndPResumesWithTheFrameDimmedBesideIt)
{
    // The channels A0, 80 and 10 less 60 give 40, 20 and a value below zero that stops at 0, hence
    // 0x00402000 in the still.
    screen.GetSecondary()->Clear(0x00A08010);
    host.m_abKey[CKeys::kP] = true;
    // P is let go at wait 1, stays up at wait 2 and goes down at wait 3. The release is needed
    // because a key still held from the first push does not resume.
    OnWaits(
        {[&] { host.m_abKey[CKeys::kP] = false; }, [] {}, [&] { host.m_abKey[CKeys::kP] = true; }});
    ASSERT_TRUE(Top());
    EXPECT_EQ(host.m_nWaits, 3) << "held until P went down again";
    EXPECT_EQ(host.m_nStills, 1);
    ASSERT_FALSE(host.m_adwStill.empty());
    EXPECT_EQ(host.m_adwStill[0], 0x00402000u) << "each channel 0x60 darker, none below 0";
    EXPECT_EQ(screen.GetSecondary()->GetPixel(0, 0), 0x00A08010u) << "the game's frame as it was";
    // Held down still, P is no new push: the next frames play.
    host.m_fnOnWait = nullptr;
    EXPECT_TRUE(Top());
    EXPECT_EQ(host.m_nWaits, 3);
    // The two calls of Top count as two frames; the three waits inside the first add none.
    EXPECT_EQ(pause.GetFrame(), 2u);
}

TEST_F(PauseTest, ThePauseKeysAndThePadsY)
{
    // A zero nScan selects the pad button; -1 fills the button field where a key is used.
    const struct
    {
        int nScan;
        int nButton;
    } aCase[] = {{CKeys::kP, -1}, {CKeys::kPause, -1}, {0, CPadState::kY}};
    for (const auto& c : aCase)
    {
        host.m_nWaits = 0;
        host.m_abKey.fill(false);
        host.m_Pad = CPadState{};
        // A frame with nothing held comes between the cases, so that the next press is a new push.
        ASSERT_TRUE(Top());
        const auto Press = [&](bool bDown)
        {
            if (c.nScan)
            {
                host.m_abKey[static_cast<size_t>(c.nScan)] = bDown;
            }
            else
            {
                host.m_Pad.abButton[static_cast<size_t>(c.nButton)] = bDown;
            }
        };
        Press(true);
        OnWaits({[&] { Press(false); }, [&] { Press(true); }});
        ASSERT_TRUE(Top());
        EXPECT_EQ(host.m_nWaits, 2) << c.nScan << " " << c.nButton;
    }
}

TEST_F(PauseTest, TheBackgroundPausesUntilTheWindowIsBackAndNoFrameIsMadeUp)
{
    ASSERT_TRUE(Top());
    // Gives the timer a frame to measure from before the clock runs on in the pause.
    timer.PaceFrame();
    host.m_bBackground = true;
    OnWaits({[] {}, [&] { host.m_bBackground = false; }});
    const uint64_t nBefore = host.m_nNow;
    ASSERT_TRUE(Top());
    EXPECT_EQ(host.m_nWaits, 2);
    EXPECT_EQ(host.m_nNow, nBefore + 80) << "two waits of 40 ms";
    // 80 ms stood still: the next frame still sleeps a whole slot, no frames run to catch up.
    host.m_anSleep.clear();
    // Had the pause counted as lateness, 80 ms would be more than two slots and the timer would
    // have no reason to sleep.
    timer.PaceFrame();
    ASSERT_EQ(host.m_anSleep.size(), 1u);
    EXPECT_GE(host.m_anSleep[0], 33u);
}

TEST_F(PauseTest, PausedByHandTheWindowComingBackDoesNotResume)
{
    host.m_abKey[CKeys::kP] = true;
    // The window leaves at wait 1 and is back at wait 2. Ending there would show that the return
    // resumed the game; the count of 4 shows that the new push of P did.
    OnWaits({[&] { host.m_bBackground = true; }, [&] { host.m_bBackground = false; },
             [&] { host.m_abKey[CKeys::kP] = false; }, [&] { host.m_abKey[CKeys::kP] = true; }});
    ASSERT_TRUE(Top());
    EXPECT_EQ(host.m_nWaits, 4);
}

TEST_F(PauseTest, AClosedWindowEndsThePause)
{
    host.m_bBackground = true;
    OnWaits({[&] { host.m_bClosed = true; }});
    EXPECT_FALSE(Top());
}

TEST_F(PauseTest, AFrameThatPausedAndNeverRanIsDroppedFromTheRecording)
{
    struct CDropHook final : CKeyMapHook
    {
        int m_nDropped = 0;
        void OnSnapshotDropped() override { ++m_nDropped; }
    } hook;
    // The hook is static, shared by the whole process, and points to a local object. It is taken
    // out before the results are checked.
    CKeyMap::SetHook(&hook);
    host.m_abKey[CKeys::kP] = true;
    OnWaits({[&] { host.m_abKey[CKeys::kP] = false; }, [&] { host.m_abKey[CKeys::kP] = true; }});
    const bool bGoesOn = Top();
    host.m_abKey[CKeys::kP] = false;
    host.m_bBackground = true;
    // Starts the second script at its first step; the waits of the first pause would otherwise
    // carry it past the end.
    host.m_nWaits = 0;
    OnWaits({[&] { host.m_bClosed = true; }});
    const bool bClosed = Top();
    CKeyMap::SetHook(nullptr);
    EXPECT_TRUE(bGoesOn);
    EXPECT_FALSE(bClosed);
    EXPECT_EQ(hook.m_nDropped, 1) << "only the frame that never ran";
}

TEST_F(PauseTest, AHostThatNeverPausesPlaysStraightThrough)
{
    // The headless runner: a script may press P and the game plays on, frame for frame.
    host.m_bCanPause = false;
    // Both causes of a pause are present, so the absence of waits is down to m_bCanPause alone.
    host.m_bBackground = true;
    host.m_abKey[CKeys::kP] = true;
    EXPECT_TRUE(Top());
    EXPECT_EQ(host.m_nWaits, 0);
    EXPECT_EQ(host.m_nStills, 0);
}

TEST_F(PauseTest, APauseAddsNothingToARecordingAndTheFrameThatPausedKeepsItsKeys)
{
    // A recording holds the game's frames only, and a replay never pauses: the frame that
    // paused must go on with the keys it had, whatever the player did meanwhile.
    struct CCountingHook final : CKeyMapHook
    {
        int m_nSnapshots = 0;
        void OnSnapshot(const CKeyboardState&, const CPadState&) override { ++m_nSnapshots; }
    } hook;
    CKeyMap::SetHook(&hook);
    keys.MapKey(CKeys::kVKeyLeft, keys.GetDevice(0), CKeys::kLeft);
    host.m_abKey[CKeys::kLeft] = true;
    host.m_abKey[CKeys::kP] = true;
    // Left is let go at wait 1, yet the frame that paused must still report it as pushed.
    OnWaits({[&] { host.m_abKey[CKeys::kP] = host.m_abKey[CKeys::kLeft] = false; }, [] {},
             [&] { host.m_abKey[CKeys::kP] = true; }});
    const bool bGoesOn = Top();
    CKeyMap::SetHook(nullptr);
    ASSERT_TRUE(bGoesOn);
    EXPECT_EQ(host.m_nWaits, 3);
    EXPECT_EQ(hook.m_nSnapshots, 1) << "only the frame's own snapshot";
    EXPECT_TRUE(keys.IsKeyPushed(CKeys::kVKeyLeft)) << "as that frame's snapshot had it";
    // The next frame sees Left let go, as its replay will.
    host.m_fnOnWait = nullptr;
    keys.Refresh();
    EXPECT_FALSE(keys.IsKeyDown(CKeys::kVKeyLeft));
}

namespace
{
// A menu that answers as the test tells it, noting what CPause asked of it.
struct CScriptedMenu final : CPauseMenu
{
    int m_nOpens = 0;
    int m_nUpdates = 0;
    int m_nCloses = 0;
    bool m_bCapturing = false;
    // The answer stands until a test changes it, so the menu stays open by default.
    EResult m_eNext = EResult::kStay;
    void Open(const CDIB32&) override { ++m_nOpens; }
    EResult Update(const CKeyDevice&, const CKeyDevice&) override
    {
        ++m_nUpdates;
        return m_eNext;
    }
    void Close() override { ++m_nCloses; }
    bool IsCapturing() const override { return m_bCapturing; }
};

struct CMenuPauseHost : CPauseHost
{
    CScriptedMenu m_Menu;
    CPauseMenu* GetPauseMenu() override { return &m_Menu; }
};

struct PauseMenuTest : ::testing::Test
{
    CMenuPauseHost host;
    CKeyMap keys{&host};
    CFrameTimer timer{&host};
    CDIBDraw screen;
    CPause pause{keys, timer, screen, &host};
    PauseMenuTest() { host.m_bCanPause = true; }
    // Pauses by P, then runs the waits' steps (one per wait, from the first).
    bool PauseWith(std::vector<std::function<void()>> afn)
    {
        host.m_fnOnWait = nullptr;
        host.m_abKey[CKeys::kP] = false;
        keys.Refresh();
        host.m_abKey[CKeys::kP] = true;
        host.m_fnOnWait = [this, afn]
        {
            // P is up again before the step runs, so a step that sets it makes a new push.
            host.m_abKey[CKeys::kP] = false;
            if (static_cast<size_t>(host.m_nWaits) <= afn.size())
            {
                afn[static_cast<size_t>(host.m_nWaits) - 1]();
            }
        };
        keys.Refresh();
        return pause.Hold();
    }
};
} // namespace

TEST_F(PauseMenuTest, APauseByHandOpensTheMenuAndItsResumeGoesOn)
{
    CScriptedMenu& menu = host.m_Menu;
    ASSERT_TRUE(PauseWith({[] {}, [&] { menu.m_eNext = CPauseMenu::EResult::kResume; }}));
    EXPECT_EQ(menu.m_nOpens, 1);
    EXPECT_EQ(menu.m_nUpdates, 2);
    EXPECT_EQ(menu.m_nCloses, 1);
    EXPECT_EQ(host.m_nStills, 0) << "the menu shows the still itself";
}

TEST_F(PauseMenuTest, QuitTheGameEndsTheLoopAndThePauseKeysStillResume)
{
    CScriptedMenu& menu = host.m_Menu;
    EXPECT_FALSE(PauseWith({[&] { menu.m_eNext = CPauseMenu::EResult::kQuit; }}));
    EXPECT_EQ(menu.m_nCloses, 1);
    // A fresh menu clears the counts and puts the answer back to kStay, or the second pause would
    // quit as well.
    menu = CScriptedMenu{};
    host.m_nWaits = 0;
    EXPECT_TRUE(PauseWith({[] {}, [&] { host.m_abKey[CKeys::kP] = true; }}));
    EXPECT_EQ(host.m_nWaits, 2);
    EXPECT_EQ(menu.m_nUpdates, 1) << "P went to the pause, not the menu";
    EXPECT_EQ(menu.m_nCloses, 1);
}

TEST_F(PauseMenuTest, WhileTheMenuWaitsForAKeyPIsTheMenus)
{
    CScriptedMenu& menu = host.m_Menu;
    menu.m_bCapturing = true;
    // P goes down at wait 1 and the pause goes on, because the menu is capturing; wait 2 ends it
    // by the menu's own answer.
    EXPECT_TRUE(PauseWith({[&] { host.m_abKey[CKeys::kP] = true; },
                           [&] { menu.m_eNext = CPauseMenu::EResult::kResume; }}));
    EXPECT_EQ(host.m_nWaits, 2);
    EXPECT_EQ(menu.m_nUpdates, 2);
}

TEST_F(PauseMenuTest, TheBackgroundShowsThePlainStillAndPThenOpensTheMenu)
{
    CScriptedMenu& menu = host.m_Menu;
    host.m_bBackground = true;
    host.m_fnOnWait = [&]
    {
        // P pressed in the background turns the pause into one made by hand. The window's return
        // at wait 2 therefore does not end it, and the menu's answer at wait 3 does.
        switch (host.m_nWaits)
        {
        case 1:
            host.m_abKey[CKeys::kP] = true;
            break;
        case 2:
            host.m_abKey[CKeys::kP] = false;
            host.m_bBackground = false;
            break;
        case 3:
            menu.m_eNext = CPauseMenu::EResult::kResume;
            break;
        default:
            break;
        }
    };
    keys.Refresh();
    EXPECT_TRUE(pause.Hold());
    EXPECT_EQ(host.m_nStills, 1) << "the plain dimmed picture first";
    EXPECT_EQ(menu.m_nOpens, 1);
    EXPECT_EQ(host.m_nWaits, 3);
}
