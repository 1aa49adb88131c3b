// The settings on Windows: a new settings.ini has Windows' CR LF, as Notepad of every
// Windows the game runs on expects; a file the player already has keeps its own line ends.
#include "platform/store/CSettings.h"
#include "tests/windows/CWinTempDir.h"

#include <gtest/gtest.h>
#include <string>

TEST(WindowsSettings, ANewFileHasCrLfAndAnOldOneKeepsItsLineEnds)
{
    const struct
    {
        const char* lpCase;
        std::string strBefore, strAfter;
    } aCase[] = {
        {"new", "", "[Display]\r\nScale=2\r\nFullscreen=0\r\nFit=aspect\r\n"},
        {"LF", "[Display]\nScale=1\n", "[Display]\nScale=2\nFullscreen=0\nFit=aspect\n"},
        {"keys", "[Keys]\nUp=W\n", "[Keys]\nUp=W\n[Display]\nScale=2\nFullscreen=0\nFit=aspect\n"},
    };
    for (const auto& c : aCase)
    {
        CWinTempDir dir;
        if (!c.strBefore.empty())
        {
            dir.Write("settings.ini", c.strBefore);
        }
        CSettings settings;
        std::string strWarning, strError;
        ASSERT_TRUE(settings.Load(dir.File("settings.ini"), strWarning)) << strWarning;
        ASSERT_TRUE(settings.Set(
            "Display", {{"Scale", "2"}, {"Fullscreen", "0"}, {"Fit", "aspect"}}, strError))
            << c.lpCase << ": " << strError;
        EXPECT_EQ(dir.Read("settings.ini"), c.strAfter) << c.lpCase;
    }
}
