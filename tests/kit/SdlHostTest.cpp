#include "CAppWindow.h"
#include "CDIB32.h"
#include "host/CSdlHost.h"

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
