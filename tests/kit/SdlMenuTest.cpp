#include "platform/host/sdl/CSdlHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/loop/CAppWindow.h"
#include "platform/menu/COptionsMenu.h"
#include "platform/store/CSettings.h"
#include "platform/surface/CDIB32.h"
#include "tests/CEnv.h"
#include "tests/CTempDir.h"
#include "tests/CTestActions.h"
#include "tests/CVirtualPad.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{
using EResult = CPauseMenu::EResult;

struct SdlMenuWindow : ::testing::Test
{
    CTestActions actions;
    CEnv env;
    CTempDir dir;
    CSettings settings;
    std::optional<CSdlHost> host;
    std::optional<CKeyMap> keys;
    std::optional<COptionsMenu> menu;
    CDIB32 still;

    void SetUp() override
    {
        // A pad and the keyboard count only for the focused window, which needs a window
        // system: tests/display/menu_pad_test.sh runs these under an X server of their own.
        if (!std::getenv("STARCATCH_MENU_WINDOW_TEST"))
        {
            GTEST_SKIP() << "run by tests/display/menu_pad_test.sh, under its own X server";
        }
        std::string strWarning;
        ASSERT_TRUE(settings.Load(dir.File("settings.ini"), strWarning)) << strWarning;
        host.emplace();
        host->UseSettings(&settings);
        CHost::SetCurrent(&*host);
        WindowOptions options;
        options.style = WindowOptions::kSysMenu | WindowOptions::kMinimizeBox;
        ASSERT_TRUE(host->OpenWindow(options));
        keys.emplace(&*host);
        menu.emplace(settings, CSettingInfo::kDesktop, nullptr, &*host);
        host->UseMenu(&*menu);
        still.CreateSurface(640, 480);
        host->Present(still); // the window is shown with its first frame
        // The window manager gives the new window the focus (a generous limit: a busy
        // machine's can be slow).
        for (int n = 0; n < 400 && SDL_GetKeyboardFocus() != host->GetWindow(); ++n)
        {
            host->WaitEvents();
        }
        ASSERT_EQ(SDL_GetKeyboardFocus(), host->GetWindow()) << "the window never had the focus";
        host->PresentStill(still);
        menu->Open(still);
    }
    void TearDown() override
    {
        menu.reset();
        keys.reset();
        host.reset();
        CHost::SetCurrent(nullptr);
    }
    // One wake of the paused loop: the host's events, the keys, the menu.
    EResult Step()
    {
        host->WaitEvents();
        keys->Refresh();
        return menu->Update(*keys->GetDevice(0), *keys->GetDevice(1));
    }
    EResult Button(SDL_Joystick* lpStick, SDL_GameControllerButton eButton)
    {
        SDL_JoystickSetVirtualButton(lpStick, eButton, SDL_PRESSED);
        Step();
        SDL_JoystickSetVirtualButton(lpStick, eButton, SDL_RELEASED);
        return Step();
    }
    EResult Click(int x, int y)
    {
        SDL_Event ev{};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.windowID = SDL_GetWindowID(host->GetWindow());
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = SDL_PRESSED;
        ev.button.clicks = 1;
        ev.button.x = x;
        ev.button.y = y;
        SDL_PushEvent(&ev);
        return Step();
    }
    std::string Chosen() const
    {
        const CMenuPage page = menu->GetPage();
        return page.aRow[page.nCursor].strLabel;
    }
};
} // namespace

TEST_F(SdlMenuWindow, APadAndAClickDriveTheMenuAndAChangeShowsAtOnceAndIsSaved)
{
    EXPECT_EQ(host->GetPauseMenu(), &*menu);
    CVirtualPad pad;
    ASSERT_GE(pad.nIndex, 0) << SDL_GetError();
    Step(); // plugged in
    SDL_Joystick* lpStick = pad.Get();
    ASSERT_NE(lpStick, nullptr);
    Button(lpStick, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Chosen(), "Options");
    Button(lpStick, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(menu->GetScreen(), COptionsMenu::EScreen::kOptions);
    // Full screen is the second row: a click on its value turns it on, at once.
    Click(530, 100 + 31 + 10);
    EXPECT_TRUE(settings.GetBool("Display", "Fullscreen"));
    EXPECT_NE(SDL_GetWindowFlags(host->GetWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_NE(dir.Read("settings.ini").find("Fullscreen=1"), std::string::npos);
    // Keys: Up bound to the pad's X; the game is told the bindings changed.
    for (int n = 0; n < 10 && Chosen() != "Keys"; ++n)
    {
        Button(lpStick, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    }
    Button(lpStick, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(menu->GetScreen(), COptionsMenu::EScreen::kKeys);
    const unsigned nVersion = host->GetKeyBindingsVersion();
    Button(lpStick, SDL_CONTROLLER_BUTTON_A);
    Button(lpStick, SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(host->GetKeyBindings(), std::vector<std::string>{"Up=PadX"});
    Step();
    EXPECT_EQ(host->GetKeyBindingsVersion(), nVersion + 1);
    // B goes back, and out of the top the game goes on once B is let go.
    Button(lpStick, SDL_CONTROLLER_BUTTON_B);
    Button(lpStick, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(menu->GetScreen(), COptionsMenu::EScreen::kTop);
    SDL_JoystickSetVirtualButton(lpStick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    EXPECT_EQ(Step(), EResult::kStay);
    SDL_JoystickSetVirtualButton(lpStick, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    EXPECT_EQ(Step(), EResult::kResume);
}
