/*
 * Checks the parts of the SDL host that decide how the window, the keys, the pads and the pointer
 * behave. The layout, key, screen and pointer tests pass plain numbers, times and texts in and
 * compare the answers, so they need neither a window nor a real clock. The settings test goes
 * through a file in a temporary directory, and the pad test runs SDL's event system with a virtual
 * pad. Order matters in those that keep state: times passed to the watcher and the pointer hider
 * run forward, and pad changes are seen only after events have been pumped.
 */
#include "platform/host/sdl/CDisplayKeys.h"
#include "platform/host/sdl/CDisplayLayout.h"
#include "platform/host/sdl/CDisplaySettings.h"
#include "platform/host/sdl/CPointerHider.h"
#include "platform/host/sdl/CScreenWatcher.h"
#include "platform/host/sdl/CSdlPads.h"
#include "platform/store/CSettings.h"
#include "tests/CTempDir.h"
#include "tests/CVirtualPad.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Place returns the picture's rectangle and hands the whole scale back through its last argument,
// with 0 meaning that the aspect fit was used. For 1024 x 400 no whole scale fits, so the height
// decides: 400 * 4 / 3 gives 533 wide, and (1024 - 533) / 2 puts it at 245, both rounded down.
TEST(DisplayLayout, TheLargestWholeScaleCentredOrTheAspectWhereNoneFits)
{
    using CRect = CDisplayLayout::CRect;
    const struct
    {
        int nW, nH;
        int nScale;
        CRect rc;
    } aCase[] = {
        {640, 480, 1, {0, 0, 640, 480}},
        {1280, 960, 2, {0, 0, 1280, 960}},
        {1920, 1080, 2, {320, 60, 1280, 960}},         // full HD: 2x with bars all round
        {2560, 1440, 3, {320, 0, 1920, 1440}},         // QHD: bars left and right only
        {3840, 2160, 4, {640, 120, 2560, 1920}},       // 4K
        {3840 * 2, 2160 * 2, 9, {960, 0, 5760, 4320}}, // a HiDPI drawable twice the window
        {1279, 959, 1, {319, 239, 640, 480}},          // just short of 2x
        {800, 600, 1, {80, 60, 640, 480}},
        {640, 479, 0, {1, 0, 638, 479}}, // shorter than 480: fit by aspect
        {1024, 400, 0, {245, 0, 533, 400}},
        {320, 240, 0, {0, 0, 320, 240}},
        {400, 1000, 0, {0, 350, 400, 300}}, // narrow and tall
        {0, 0, 0, {0, 0, 0, 0}},            // minimised
    };
    for (const auto& c : aCase)
    {
        // Starts at a value no case expects, so a Place that left the scale unwritten would fail.
        int nScale = -1;
        EXPECT_EQ(CDisplayLayout::Place(c.nW, c.nH, nScale), c.rc) << c.nW << " x " << c.nH;
        EXPECT_EQ(nScale, c.nScale) << c.nW << " x " << c.nH;
    }
    // The aspect fit where a whole scale fills two thirds of the height or less.
    const struct
    {
        // Both fits are asked for the same window. At 1280 x 720 scale 1 fills 480 of 720 lines,
        // exactly two thirds, which still counts as too little, so kAspect gives 960 x 720. At
        // 1024 x 600 it fills 80 % and both fits agree.
        int nW, nH;
        CRect rcWhole, rcAspect;
    } aFit[] = {
        {1366, 768, {363, 144, 640, 480}, {171, 0, 1024, 768}},
        {1280, 720, {320, 120, 640, 480}, {160, 0, 960, 720}},
        {1600, 900, {480, 210, 640, 480}, {200, 0, 1200, 900}},
        {1280, 800, {320, 160, 640, 480}, {107, 0, 1066, 800}},
        {1024, 600, {192, 60, 640, 480}, {192, 60, 640, 480}},    // 80 %: whole
        {1920, 1080, {320, 60, 1280, 960}, {320, 60, 1280, 960}}, // 89 %: whole
        {3840, 2160, {640, 120, 2560, 1920}, {640, 120, 2560, 1920}},
        {2560, 1600, {320, 80, 1920, 1440}, {320, 80, 1920, 1440}},
    };
    for (const auto& c : aFit)
    {
        int nScale = -1;
        EXPECT_EQ(CDisplayLayout::Place(c.nW, c.nH, CDisplayLayout::EFit::kWhole, nScale),
                  c.rcWhole)
            << c.nW << " x " << c.nH;
        EXPECT_EQ(CDisplayLayout::Place(c.nW, c.nH, CDisplayLayout::EFit::kAspect, nScale),
                  c.rcAspect)
            << c.nW << " x " << c.nH;
    }
    // The first window is one step below the largest whole scale that fits, but at least 1: 1920 x
    // 1080 has room for 2 and gets 1, 3840 x 2160 has room for 4 and gets 3.
    EXPECT_EQ(CDisplayLayout::FirstWindowScale(1920, 1080), 1);
    EXPECT_EQ(CDisplayLayout::FirstWindowScale(2560, 1440), 2);
    EXPECT_EQ(CDisplayLayout::FirstWindowScale(3840, 2160), 3);
    EXPECT_EQ(CDisplayLayout::FirstWindowScale(3840, 2096), 3) << "a panel on 4K";
    EXPECT_EQ(CDisplayLayout::FirstWindowScale(1024, 600), 1);
    // Centred on the usable area (a 64-pixel panel at the top), never off its top or left.
    EXPECT_EQ(CDisplayLayout::Centre({0, 64, 1920, 1016}, 1280, 960), (CRect{320, 92, 1280, 960}));
    // A window taller than the area would be centred at (768 - 960) / 2 = -96; the top is held at
    // 0 instead, which keeps the title bar in reach.
    EXPECT_EQ(CDisplayLayout::Centre({0, 0, 1366, 768}, 1280, 960), (CRect{43, 0, 1280, 960}));
    EXPECT_EQ(CDisplayLayout::MaxWindowScale(1920, 1050), 2);
    EXPECT_EQ(CDisplayLayout::MaxWindowScale(3840, 2100), 4);
    EXPECT_EQ(CDisplayLayout::MaxWindowScale(1024, 600), 1);
    EXPECT_EQ(CDisplayLayout::MaxWindowScale(600, 400), 1) << "a window is never below 1x";
}

TEST(DisplaySettings, AViewOfTheSettingsWrittenInOneChange)
{
    CTempDir dir;
    dir.Write("settings.ini", "[Display]\nFit=whole\n");
    CSettings settings;
    std::string strWarning, strError;
    ASSERT_TRUE(settings.Load(dir.File("settings.ini"), strWarning)) << strWarning;
    CDisplaySettings display;
    // Must be set before Read: with no Scale in the file, Read leaves the member as it finds it,
    // and Save later writes this 3.
    display.m_nScale = 3; // the first start's size, as the host works it out
    display.Read(settings);
    EXPECT_EQ(display.m_nScale, 3) << "no scale was saved";
    EXPECT_FALSE(display.m_bScaleSaved);
    EXPECT_FALSE(display.m_bFullscreen);
    EXPECT_EQ(display.m_eFit, CDisplayLayout::EFit::kWhole);
    display.m_bFullscreen = true;
    ASSERT_TRUE(display.Save(settings, strError)) << strError;
    // The whole file is compared, so the Fit line must stay first and unchanged while the two new
    // keys follow it in the same section.
    EXPECT_EQ(dir.Read("settings.ini"), "[Display]\nFit=whole\nScale=3\nFullscreen=1\n");
    // Two keys were written, yet the count rises by one: Save has to hand them over together.
    EXPECT_EQ(settings.GetChangeCount(), 1u);
    CDisplaySettings again;
    again.Read(settings);
    EXPECT_TRUE(again.m_bScaleSaved);
    EXPECT_EQ(again.m_nScale, 3);
    EXPECT_TRUE(again.m_bFullscreen);
}

namespace
{
// Takes pending pad changes to the object under test. The two updates make SDL notice the new
// state and queue events; the loop then empties the queue into HandleEvent. A virtual button set
// without a following Pump has no effect on pads.
void Pump(CSdlPads& pads)
{
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
    {
        pads.HandleEvent(ev);
    }
}
} // namespace

TEST(SdlPads, APadPluggedInSteersAndPulledOutLetsGo)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    {
        CSdlPads pads;
        CPadState state;
        Pump(pads);
        EXPECT_EQ(pads.GetCount(), 0u);
        CVirtualPad pad;
        ASSERT_GE(pad.nIndex, 0) << SDL_GetError();
        Pump(pads);
        ASSERT_EQ(pads.GetCount(), 1u) << "plugged in while running";
        SDL_Joystick* lpStick = pad.Get();
        ASSERT_NE(lpStick, nullptr);
        SDL_JoystickSetVirtualButton(lpStick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
        SDL_JoystickSetVirtualAxis(lpStick, SDL_CONTROLLER_AXIS_LEFTY, -20000);
        Pump(pads);
        pads.GetState(state);
        EXPECT_TRUE(state.abButton[CPadState::kLeft]);
        EXPECT_FALSE(state.abButton[CPadState::kA]);
        // The axis value arrives as it was set, neither scaled nor turned round.
        EXPECT_EQ(state.nLeftY, -20000);
        // A tap between two snapshots still shows once.
        SDL_JoystickSetVirtualButton(lpStick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        // This pump between press and release is needed: SDL would otherwise see the button up at
        // both updates and queue no event for the tap.
        Pump(pads);
        SDL_JoystickSetVirtualButton(lpStick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
        Pump(pads);
        pads.GetState(state);
        EXPECT_TRUE(state.abButton[CPadState::kA]);
        // The snapshot before this one used up the tap, so a second one no longer shows it.
        pads.GetState(state);
        EXPECT_FALSE(state.abButton[CPadState::kA]);
        // The buttons the game does not use by default, which the player may bind or pause
        // with, are read too.
        for (const auto& [nSdl, nButton] :
             {std::pair{SDL_CONTROLLER_BUTTON_Y, CPadState::kY},
              std::pair{SDL_CONTROLLER_BUTTON_B, CPadState::kB},
              std::pair{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, CPadState::kLeftShoulder}})
        {
            SDL_JoystickSetVirtualButton(lpStick, nSdl, SDL_PRESSED);
            Pump(pads);
            pads.GetState(state);
            EXPECT_TRUE(state.abButton[static_cast<size_t>(nButton)]) << nSdl;
            SDL_JoystickSetVirtualButton(lpStick, nSdl, SDL_RELEASED);
            Pump(pads);
            // Takes the snapshot after the release too, so the next button starts from a state
            // with this one up.
            pads.GetState(state);
        }
        // Pulled out with Left still held: nothing stays down.
        pad.Detach();
        // The removal is itself an event, so the count and the held button change only once it is
        // pumped.
        Pump(pads);
        EXPECT_EQ(pads.GetCount(), 0u);
        pads.GetState(state);
        EXPECT_FALSE(state.abButton[CPadState::kLeft]);
        EXPECT_EQ(state.nLeftY, 0);
    }
    // Comes after the inner block, so pads and the virtual pad are destroyed while SDL is still
    // running.
    SDL_Quit();
}

// The key code, what the key means on the layout, decides plus and minus, not the scancode, its
// place. The German rows show both sides: minus at the US slash place counts, while ß at the US
// minus place does not.
TEST(DisplayKeys, KnownByWhatTheyMeanOnAnyLayout)
{
    using E = CDisplayKeys::EAction;
    const struct
    {
        const char* lpWhat;
        int nScancode, nKeycode;
        bool bAlt;
        E e;
    } aCase[] = {
        {"F11", SDL_SCANCODE_F11, SDLK_F11, false, E::kFullscreen},
        {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, true, E::kFullscreen},
        {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, E::kFullscreen},
        {"Enter alone", SDL_SCANCODE_RETURN, SDLK_RETURN, false, E::kNone},
        {"US Alt+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, true, E::kLarger},
        {"US Alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, true, E::kSmaller},
        {"German Alt+- (beside the full stop)", SDL_SCANCODE_SLASH, SDLK_MINUS, true, E::kSmaller},
        {"German Alt++ (beside Ü)", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, true, E::kLarger},
        {"German Alt+ß (where US minus is)", SDL_SCANCODE_MINUS, 0xDF, true, E::kNone},
        {"keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, true, E::kSmaller},
        {"keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, true, E::kLarger},
        {"minus without Alt", SDL_SCANCODE_MINUS, SDLK_MINUS, false, E::kNone},
        {"French 6 (its key code is the digit)", SDL_SCANCODE_6, SDLK_6, true, E::kNone},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CDisplayKeys::FromKey(c.nScancode, c.nKeycode, c.bAlt), c.e) << c.lpWhat;
    }
    // What the French 6 key types says it: minus.
    EXPECT_EQ(CDisplayKeys::FromText("-", true), E::kSmaller);
    // Typed text needs Alt held just as a key does; a plain "-" is ordinary typing and gives
    // kNone.
    EXPECT_EQ(CDisplayKeys::FromText("+", true), E::kLarger);
    EXPECT_EQ(CDisplayKeys::FromText("-", false), E::kNone);
    EXPECT_EQ(CDisplayKeys::FromText("6", true), E::kNone);
}

TEST(ScreenWatcher, LooksOnceASecondAndTellsOnlyAChange)
{
    CScreenWatcher watcher;
    // Due at once, before any first look, whatever the clock says.
    EXPECT_TRUE(watcher.IsDue(5000));
    EXPECT_FALSE(watcher.Update(5000, {0, 0, 1920, 1080})) << "the first look is no change";
    EXPECT_FALSE(watcher.IsDue(5999));
    EXPECT_TRUE(watcher.IsDue(6000));
    EXPECT_FALSE(watcher.Update(6000, {0, 0, 1920, 1080}));
    // Only the usable area shrank, the resolution is the same: any difference in the rectangle
    // counts as a change.
    EXPECT_TRUE(watcher.Update(7000, {0, 64, 1920, 1016})) << "a panel came";
    EXPECT_TRUE(watcher.Update(8000, {0, 0, 1366, 768})) << "a new resolution";
    // Compared with the look at 8000, not with the first one, so a change is told once.
    EXPECT_FALSE(watcher.Update(9000, {0, 0, 1366, 768}));
}

TEST(PointerHider, HidesAfterASecondWithoutMovingAndShowsOnTheNextMove)
{
    CPointerHider pointer;
    // The second starts with this first question, not at time 0: asked at 100, the pointer is
    // still shown at 1099 and hidden at 1100.
    EXPECT_TRUE(pointer.IsShown(100)) << "shown as the window opens";
    EXPECT_TRUE(pointer.IsShown(1099));
    EXPECT_FALSE(pointer.IsShown(1100));
    // A move brings a hidden pointer back and starts a new second from 5000.
    pointer.OnMove(5000);
    EXPECT_TRUE(pointer.IsShown(5000));
    EXPECT_TRUE(pointer.IsShown(5999));
    EXPECT_FALSE(pointer.IsShown(6000));
}
