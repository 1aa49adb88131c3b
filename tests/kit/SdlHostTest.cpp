#include "platform/host/sdl/CSdlHost.h"
#include "platform/loop/CAppWindow.h"
#include "platform/screen/CDIBDraw.h"
#include "platform/surface/CDIB32.h"
#include "tests/CEnv.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

TEST(SdlHost, TheWindowStaysHiddenUntilTheFirstFrameSoAStartUpBoxStandsAlone)
{
    CEnv env;
    // The user's own choice of driver is honoured; no display, so no box can block the test.
    env.Set("SDL_VIDEODRIVER", "offscreen");
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    CSdlHost host;
    std::string strError;
    ASSERT_TRUE(host.CheckDisplay(strError)) << strError;
    WindowOptions options;
    options.style = WindowOptions::kSysMenu | WindowOptions::kMinimizeBox;
    ASSERT_TRUE(host.OpenWindow(options));
    EXPECT_FALSE(host.IsWindowShown());
    host.ShowMessage("Starcatch", "Starcatch cannot start:\ndata/ball.bmp: not found\n");
    EXPECT_FALSE(host.IsWindowShown()) << "the box must not stand over an empty window";
    CDIB32 frame;
    frame.CreateSurface(640, 480);
    host.Present(frame);
    EXPECT_TRUE(host.IsWindowShown());
}

TEST(SdlHost, WithoutADisplayTheFallbackDriversAreRefused)
{
    CEnv env;
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    CSdlHost host;
    std::string strError;
    EXPECT_FALSE(host.CheckDisplay(strError));
    EXPECT_EQ(strError,
              "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    EXPECT_FALSE(host.OpenWindow(WindowOptions{}));
}

TEST(SdlHost, TheScreenDrawsStraightIntoTheWindowSurfaceAndGetsItsPixelsBack)
{
    CEnv env;
    env.Set("SDL_VIDEODRIVER", "offscreen");
    env.Set("HOME", "/nonexistent");
    env.Set("XDG_CONFIG_HOME", nullptr);
    CSdlHost host;
    CHost::SetCurrent(&host);
    WindowOptions options;
    options.style = WindowOptions::kSysMenu | WindowOptions::kMinimizeBox;
    ASSERT_TRUE(host.OpenWindow(options));
    {
        CDIBDraw screen;
        CDIB32& back = *screen.GetSecondary();
        back.Clear(0x123456);
        screen.Present(nullptr, false);
        SDL_Surface* lpSurface = SDL_GetWindowSurface(host.GetWindow());
        ASSERT_NE(lpSurface, nullptr);
        if (lpSurface->format->format != SDL_PIXELFORMAT_RGB888 || lpSurface->pitch != 640 * 4)
        {
            GTEST_SKIP() << "this driver's window surface is laid out otherwise";
        }
        // From the first frame on, the back surface is the window's: no copy to show it.
        ASSERT_TRUE(back.UsesOutsideMemory());
        EXPECT_EQ(back.GetPtr(), lpSurface->pixels);
        EXPECT_EQ(back.GetPixel(0, 0), 0x123456u) << "moving kept the pixels";
        back.SetPixel(5, 5, 0xABCDEF);
        screen.Present(nullptr, false);
        EXPECT_EQ(static_cast<const uint32_t*>(lpSurface->pixels)[5 * 640 + 5], 0xABCDEFu);
        // A resize makes SDL drop that surface: the next frame takes its pixels back first,
        // and the frozen picture a play scene leaves is still there.
        SDL_SetWindowSize(host.GetWindow(), 800, 600);
        SDL_PumpEvents();
        screen.Present(nullptr, false);
        EXPECT_FALSE(back.UsesOutsideMemory()) << "an 800 x 600 surface is not the frame's size";
        EXPECT_EQ(back.GetPixel(5, 5), 0xABCDEFu);
        EXPECT_EQ(back.GetPixel(6, 5), 0x123456u);
        // Back at 640 x 480 it is lent again; closing the window hands the pixels back.
        SDL_SetWindowSize(host.GetWindow(), 640, 480);
        SDL_PumpEvents();
        screen.Present(nullptr, false);
        screen.Present(nullptr, false);
        EXPECT_TRUE(back.UsesOutsideMemory());
        host.CloseWindow();
        EXPECT_FALSE(back.UsesOutsideMemory());
        EXPECT_EQ(back.GetPixel(5, 5), 0xABCDEFu);
        // A copy of a lent surface is a surface of its own.
        CDIB32 copy = back;
        EXPECT_FALSE(copy.UsesOutsideMemory());
        EXPECT_EQ(copy.GetPixel(5, 5), 0xABCDEFu);
    }
    CHost::SetCurrent(nullptr);
}
