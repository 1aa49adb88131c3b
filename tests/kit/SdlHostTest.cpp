#include "CAppWindow.h"
#include "CDIB32.h"
#include "CDIBDraw.h"
#include "host/CSdlHost.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Sets environment variables for one test and puts them back afterwards.
struct CEnv
{
    std::vector<std::pair<std::string, std::optional<std::string>>> aOld;
    void Set(const std::string& strName, const char* lpValue)
    {
        const char* lpOld = std::getenv(strName.c_str());
        aOld.emplace_back(strName, lpOld ? std::optional<std::string>(lpOld) : std::nullopt);
        if (lpValue)
        {
            setenv(strName.c_str(), lpValue, 1);
        }
        else
        {
            unsetenv(strName.c_str());
        }
    }
    ~CEnv()
    {
        for (auto it = aOld.rbegin(); it != aOld.rend(); ++it)
        {
            if (it->second)
            {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            }
            else
            {
                unsetenv(it->first.c_str());
            }
        }
    }
};
} // namespace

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

TEST(SdlHost, TheWindowSurfaceGetsTheWholeFrameThenOnlyWhatChanged)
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
        CDIB32 sprite;
        sprite.CreateSurface(2, 2);
        sprite.Clear(0xABCDEF);
        auto Frame = [&](int x)
        {
            back.Clear(0x123456);
            back.Blt(&sprite, x, 5);
            screen.Present(nullptr, false);
        };
        Frame(5);
        SDL_Surface* lpSurface = SDL_GetWindowSurface(host.GetWindow());
        ASSERT_NE(lpSurface, nullptr);
        if (lpSurface->format->format != SDL_PIXELFORMAT_RGB888 || lpSurface->pitch != 640 * 4)
        {
            GTEST_SKIP() << "this driver's window surface is laid out otherwise";
        }
        auto Shown = [&](int x, int y)
        { return static_cast<const uint32_t*>(lpSurface->pixels)[y * 640 + x]; };
        EXPECT_EQ(Shown(0, 0), 0x123456u);
        EXPECT_EQ(Shown(5, 5), 0xABCDEFu);
        // A mark the screen does not know of: it stays until a whole frame is due.
        static_cast<uint32_t*>(lpSurface->pixels)[100 * 640 + 100] = 0;
        Frame(7);
        EXPECT_EQ(Shown(5, 5), 0x123456u) << "the sprite's old place";
        EXPECT_EQ(Shown(8, 6), 0xABCDEFu) << "and its new one";
        EXPECT_EQ(Shown(100, 100), 0u) << "only the changed rectangles are copied";
        Frame(7);
        EXPECT_EQ(Shown(100, 100), 0u) << "a frame like the last copies nothing";
        // A resize makes SDL drop that surface: the next frame goes out whole.
        SDL_SetWindowSize(host.GetWindow(), 800, 600);
        host.PumpEvents();
        SDL_SetWindowSize(host.GetWindow(), 640, 480);
        host.PumpEvents();
        Frame(7);
        lpSurface = SDL_GetWindowSurface(host.GetWindow());
        ASSERT_NE(lpSurface, nullptr);
        EXPECT_EQ(Shown(100, 100), 0x123456u);
        EXPECT_EQ(Shown(8, 6), 0xABCDEFu);
    }
    CHost::SetCurrent(nullptr);
}
