/*
 * Checks the table of settings and the file that holds their values, from lookup and validation
 * through reading to writing back. Most tests load a file in a temporary folder, then compare the
 * values, the lines of [Keys], the warning and the count of changes. Set and SetKeyLines write to
 * the path given to the last Load, so a Load comes first in each test. The cases that turn on file
 * ownership or permissions depend on the user the tests run as: one needs root, another is run as
 * an ordinary user.
 */
#include "platform/store/CSettings.h"

#include "tests/CAsOrdinaryUser.h"
#include "tests/CTempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Gives the text as little-endian UTF-16 after its byte-order mark: "A" becomes the bytes 41 00.
// The high byte is always zero, so this is right for ASCII input only.
std::string Utf16(const std::string& strAscii)
{
    std::string s = "\xFF\xFE";
    for (char c : strAscii)
    {
        // The braces build a string of exactly two characters; a plain C string would end at the
        // NUL and lose it.
        s += std::string{c, '\0'};
    }
    return s;
}

// Every row's value in the table's order, as the settings give it.
std::string Values(const CSettings& settings)
{
    std::string s;
    for (const CSettingInfo& info : CSettingsTable::Rows())
    {
        s += std::string(s.empty() ? "" : " ") + info.lpKey + "=" +
             settings.Get(info.lpSection, info.lpKey);
    }
    return s;
}
// Must follow the table's order, since Values() joins the rows as they come. Fit stands here twice
// because two sections have a key of that name: the first is [Display]'s, the second [Page]'s.
const char* const kDefaults =
    "Scale=1 Fullscreen=0 Fit=aspect PauseOnFocusLoss=1 Fit=whole Keep=20";
} // namespace

TEST(SettingsTable, EachRowsDefaultIsValidAndItsRangeIsSaidInWords)
{
    for (const CSettingInfo& info : CSettingsTable::Rows())
    {
        EXPECT_TRUE(CSettingsTable::IsValid(info, info.lpDefault)) << info.lpKey;
        // Compares addresses: Find must give the table's own row, and no earlier row may have the
        // same section and key.
        EXPECT_EQ(CSettingsTable::Find(info.lpSection, info.lpKey), &info) << info.lpKey;
        EXPECT_NE(info.nPlaces, 0u) << info.lpKey;
        // back() needs a text that is not empty, so each row must have some help.
        EXPECT_NE(std::string(info.lpHelp).back(), '.') << info.lpKey;
    }
    // Section and key are both found whatever their case; the values are stricter, as "Whole" is
    // refused below.
    EXPECT_EQ(CSettingsTable::Find("display", "SCALE"), CSettingsTable::Find("Display", "Scale"));
    EXPECT_EQ(CSettingsTable::Find("Display", "Colour"), nullptr);
    EXPECT_EQ(CSettingsTable::Find("Keys", "Up"), nullptr) << "the keys are the actions'";
    const struct
    {
        const char* lpSection;
        const char* lpKey;
        const char* lpRange;
        // A number may have a plus sign or leading zeros, so "+2" and "02" are valid scales, but a
        // row of 0 or 1 takes just that one character and refuses "01". Words must match whole and
        // in their case. The long row of nines does not fit in 32 bits and must be refused, not
        // wrapped into the range.
        std::vector<std::string> astrValid, astrInvalid;
    } aCase[] = {
        {"Display",
         "Scale",
         "1 to 16",
         {"1", "16", "+2", "02"},
         {"0", "17", "", "big", "2x", "99999999999999", "-1"}},
        {"Display", "Fullscreen", "0 or 1", {"0", "1"}, {"2", "yes", "", " 1", "01"}},
        {"Display",
         "Fit",
         "whole or aspect",
         {"whole", "aspect"},
         {"Whole", "", "whole|aspect", "|", "wholeaspect"}},
        {"Replays", "Keep", "0 to 100000", {"0", "20", "100000"}, {"-1", "100001", "lots", ""}},
    };
    for (const auto& c : aCase)
    {
        const CSettingInfo* lpInfo = CSettingsTable::Find(c.lpSection, c.lpKey);
        ASSERT_NE(lpInfo, nullptr) << c.lpKey;
        EXPECT_EQ(CSettingsTable::RangeText(*lpInfo), c.lpRange);
        for (const std::string& s : c.astrValid)
        {
            EXPECT_TRUE(CSettingsTable::IsValid(*lpInfo, s)) << c.lpKey << "=" << s;
        }
        for (const std::string& s : c.astrInvalid)
        {
            EXPECT_FALSE(CSettingsTable::IsValid(*lpInfo, s)) << c.lpKey << "=" << s;
        }
    }
}

TEST(Settings, OneReadGivesEveryValueOrItsDefaultWithOneLineForWhatIsIgnored)
{
    const struct
    {
        const char* lpName;
        // A std::string because some contents hold NULs. Those are built with an explicit length,
        // which must be counted again when the text is edited: "[Display]", its newline, "Scale=",
        // two NULs, "x" and a newline make 9 + 1 + 6 + 2 + 1 + 1 = 20.
        std::string strContent;
        const char* lpValues;
        // The lines of [Keys] as they were written, comments included and blank lines left out.
        std::vector<std::string> astrKeys;
        std::string strWarning; // after the file's name, or "" for none
    } aCase[] = {
        {"no file", "", kDefaults, {}, ""},
        {"other keys", "[Display]\nColour=blue\n", kDefaults, {}, ""},
        {"binary junk", std::string("\0\xFF[\x01=\n", 6), kDefaults, {}, ""},
        {"all given",
         "[display]\nscale = 3\nFullscreen=1\nFit=whole\npauseonfocusloss=0\n[Page]\nFit=aspect\n"
         "[Replays]\r\nKeep=0\r\n[Keys]\nUp=W\n; mine\n\nBack = Q\n",
         "Scale=3 Fullscreen=1 Fit=whole PauseOnFocusLoss=0 Fit=aspect Keep=0",
         {"Up=W", "; mine", "Back = Q"},
         ""},
        {"quoted",
         "[Display]\nScale=\"2\"\n",
         "Scale=2 Fullscreen=0 Fit=aspect "
         "PauseOnFocusLoss=1 Fit=whole Keep=20",
         {},
         ""},
        {"out of range",
         "[Display]\nScale=0\nFullscreen=1\nFit=Whole\nPauseOnFocusLoss=yes\n[Replays]\n"
         "Keep=9999999\n[Keys]\nUp=W\n",
         "Scale=1 Fullscreen=1 Fit=aspect PauseOnFocusLoss=1 Fit=whole Keep=20",
         {"Up=W"},
         ": ignored what is out of range: Scale=0 (1 to 16) Fit=Whole (whole or aspect) "
         "PauseOnFocusLoss=yes (0 or 1) Keep=9999999 (0 to 100000)"},
        // Saved "as Unicode" by an editor: UTF-16 with its byte-order mark.
        {"UTF-16",
         Utf16("[Keys]\r\nUp=W\r\n[Display]\r\nScale=3\r\n"),
         "Scale=3 Fullscreen=0 Fit=aspect PauseOnFocusLoss=1 Fit=whole Keep=20",
         {"Up=W"},
         ""},
        // A NUL would cut the message short, and a long value would fill the terminal.
        {"shown whole",
         std::string("[Display]\nScale=\0\0x\n", 20) + "Fullscreen=" + std::string(5000, '1'),
         kDefaults,
         {},
         ": ignored what is out of range: Scale=\\x00\\x00x (1 to 16) Fullscreen=" +
             std::string(60, '1') + "... (5000 bytes) (0 or 1)"},
    };
    for (const auto& c : aCase)
    {
        CTempDir dir;
        // This case is picked by its name, not by its empty content, so renaming it would test an
        // empty file instead.
        if (std::string(c.lpName) != "no file")
        {
            dir.Write("settings.ini", c.strContent);
        }
        CSettings settings;
        std::string strWarning;
        // Load gives true just when it has nothing to warn of; a missing file counts as success.
        EXPECT_EQ(settings.Load(dir.File("settings.ini"), strWarning), c.strWarning.empty())
            << c.lpName;
        EXPECT_EQ(strWarning, c.strWarning.empty() ? "" : dir.File("settings.ini") + c.strWarning)
            << c.lpName;
        EXPECT_EQ(Values(settings), c.lpValues) << c.lpName;
        EXPECT_EQ(settings.GetKeyLines(), c.astrKeys) << c.lpName;
        // Holds because no case here gives a valid Scale=1, which would be given and yet equal the
        // default. Scale=0 is ignored, so it counts as not given and reads as 1.
        EXPECT_EQ(settings.IsGiven("Display", "Scale"), settings.GetInt("Display", "Scale") != 1)
            << c.lpName;
        // Values that come from the file are not changes; only setting them is.
        EXPECT_EQ(settings.GetChangeCount(), 0u) << c.lpName;
    }
}

TEST(Settings, EachChangeIsWrittenAtOnceKeepingTheRestOfTheFile)
{
    CTempDir dir;
    const std::string strPath = dir.File("config/starcatch/settings.ini");
    CSettings settings;
    std::string strWarning, strError;
    // Neither the file nor its folders exist yet, and that is no failure: the first Set makes
    // them.
    ASSERT_TRUE(settings.Load(strPath, strWarning)) << strWarning;
    ASSERT_TRUE(
        settings.Set("Display", {{"Scale", "3"}, {"Fullscreen", "1"}, {"Fit", "aspect"}}, strError))
        << strError;
    // The word struct is needed, as the function stat hides the type of the same name; the braces
    // zero the fields.
    struct stat st
    {
    };
    ASSERT_EQ(stat(dir.File("config/starcatch").c_str(), &st), 0);
    // The mask drops the file type bits. The folder made for the settings is open to its owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(dir.Read("config/starcatch/settings.ini"),
              "[Display]\nScale=3\nFullscreen=1\nFit=aspect\n");
    // Three values given in one call make one change.
    EXPECT_EQ(settings.GetChangeCount(), 1u);
    // The same again is no change; a value out of range is refused and changes nothing.
    EXPECT_TRUE(settings.Set("Display", "Scale", "3", strError));
    EXPECT_FALSE(settings.Set("Display", "Scale", "17", strError));
    EXPECT_EQ(strError, "Display Scale cannot be \"17\" (1 to 16)");
    // Fullscreen=0 is valid by itself, but Fit=round is not, so the whole call is refused and
    // Fullscreen stays 1.
    EXPECT_FALSE(settings.Set("Display", {{"Fullscreen", "0"}, {"Fit", "round"}}, strError));
    EXPECT_EQ(settings.GetChangeCount(), 1u);
    EXPECT_TRUE(settings.GetBool("Display", "Fullscreen")) << "none is set unless all are valid";

    // Written from outside to see what a rewrite keeps: CRLF line ends, comments, the blank line
    // and the order of the sections.
    dir.Write("config/starcatch/settings.ini",
              "; my settings\r\n[Keys]\r\nUp = W\r\n# arrows too\r\nDown = S\r\n\r\n[Replays]\r\n"
              "Keep=5\r\n");
    ASSERT_TRUE(settings.Load(strPath, strWarning)) << strWarning;
    ASSERT_TRUE(settings.SetKeyLines({"Up = I", "GoOn = Enter PadA"}, strError)) << strError;
    ASSERT_TRUE(settings.Set("Replays", "Keep", "0", strError)) << strError;
    ASSERT_TRUE(settings.Set("Display", "PauseOnFocusLoss", "0", strError)) << strError;
    // The old Up and Down lines are gone, and the new ones stand after the kept comment and before
    // the blank line. Keep is replaced where it stood. There was no [Display], so it is added at
    // the end, with the file's own CRLF.
    EXPECT_EQ(dir.Read("config/starcatch/settings.ini"),
              "; my settings\r\n[Keys]\r\n# arrows too\r\nUp = I\r\nGoOn = Enter PadA\r\n\r\n"
              "[Replays]\r\nKeep=0\r\n[Display]\r\nPauseOnFocusLoss=0\r\n");
    // One change from before the second Load and three after it: loading does not start the count
    // again.
    EXPECT_EQ(settings.GetChangeCount(), 4u);
    CSettings again;
    ASSERT_TRUE(again.Load(strPath, strWarning)) << strWarning;
    // Scale is back at 1, as the file written from outside had none; the 3 set earlier does not
    // outlive the second Load.
    EXPECT_EQ(Values(again), "Scale=1 Fullscreen=0 Fit=aspect PauseOnFocusLoss=0 Fit=whole Keep=0");
    EXPECT_EQ(again.GetKeyLines(),
              (std::vector<std::string>{"# arrows too", "Up = I", "GoOn = Enter PadA"}));

    // A file saved "as Unicode" stays so; a [Keys] section is added where there is none.
    dir.Write("unicode.ini", Utf16("[Display]\r\nScale=3\r\n"));
    ASSERT_TRUE(settings.Load(dir.File("unicode.ini"), strWarning)) << strWarning;
    ASSERT_TRUE(settings.SetKeyLines({"Back=Q"}, strError)) << strError;
    EXPECT_EQ(dir.Read("unicode.ini"), Utf16("[Display]\r\nScale=3\r\n[Keys]\r\nBack=Q\r\n"));
}

TEST(Settings, AReplayOrAFileThatCannotBeReadIsNeverWritten)
{
    CTempDir dir;
    dir.Write("settings.ini", "[Display]\nScale=2\n");
    CSettings replay;
    std::string strWarning, strError;
    ASSERT_TRUE(replay.Load(dir.File("settings.ini"), strWarning));
    // Set after Load, so the values are read as usual. From here changes succeed and are counted,
    // but stay in memory.
    replay.SetWritable(false);
    EXPECT_TRUE(replay.Set("Display", "Scale", "4", strError)) << strError;
    EXPECT_TRUE(replay.SetKeyLines({"Up=W"}, strError)) << strError;
    EXPECT_EQ(replay.GetInt("Display", "Scale"), 4) << "for this run";
    EXPECT_EQ(replay.GetChangeCount(), 2u);
    EXPECT_EQ(dir.Read("settings.ini"), "[Display]\nScale=2\n");

    // A directory in its place: said once by the read, and every write is refused.
    std::filesystem::create_directory(dir.File("dir.ini"));
    CSettings unread;
    EXPECT_FALSE(unread.Load(dir.File("dir.ini"), strWarning));
    EXPECT_EQ(strWarning, dir.File("dir.ini") + " is ignored: not a regular file");
    EXPECT_EQ(Values(unread), kDefaults);
    // False speaks of the file only: the value is still used for this run, unlike one out of
    // range, which is not set at all.
    EXPECT_FALSE(unread.Set("Display", "Scale", "2", strError));
    EXPECT_EQ(strError, dir.File("dir.ini") + " is left alone: it could not be read");
    EXPECT_EQ(unread.GetInt("Display", "Scale"), 2) << "for this run";
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("dir.ini")));

    CSettings nowhere;
    // An empty path is no error when reading; only a change finds that it has nowhere to go.
    EXPECT_TRUE(nowhere.Load("", strWarning));
    EXPECT_FALSE(nowhere.Set("Display", "Scale", "2", strError));
    // Compares the beginning alone, as the text in the brackets is not fixed here.
    EXPECT_EQ(strError.rfind("no place for the settings (", 0), 0u) << strError;

    // Root may read a file whatever its mode, so the unreadable file has to be tried as an
    // ordinary user.
    AsOrdinaryUser({dir.Path()},
                   [&]
                   {
                       dir.Write("secret.ini", "[Display]\nScale=2\n");
                       chmod(dir.File("secret.ini").c_str(), 0);
                       CSettings hidden;
                       std::string strHidden, strWhy;
                       EXPECT_FALSE(hidden.Load(dir.File("secret.ini"), strHidden));
                       // The default, not the 2 that stands in the file.
                       EXPECT_EQ(hidden.GetInt("Display", "Scale"), 1);
                       EXPECT_FALSE(hidden.Set("Display", "Scale", "3", strWhy));
                   });
}

TEST(Settings, NothingIsMadeOrWrittenInAHomeOfAnotherUsers)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "a home of another user's needs root";
    }
    // Root with a user's HOME: the home itself, or its .config, or our folder in it, is the
    // user's.
    for (const char* lpOwned : {"", "/.config", "/.config/starcatch"})
    {
        CTempDir home;
        std::filesystem::create_directories(home.Path() + lpOwned);
        // Goes from the deepest folder up to the home and hands each to the other user. For
        // "/.config/starcatch" that is three folders; for "" it is the home alone. The loop ends
        // once the path is shorter than the home's.
        for (std::string strDir = home.Path() + lpOwned; strDir.size() >= home.Path().size();
             strDir = strDir.substr(0, strDir.rfind('/')))
        {
            ASSERT_EQ(chown(strDir.c_str(), 65534, 65534), 0);
        }
        CSettings s;
        std::string strWarning, strError;
        ASSERT_TRUE(s.Load(home.File(".config/starcatch/settings.ini"), strWarning));
        // Load found no file and was content, so it is the write that has to notice the owner.
        EXPECT_FALSE(s.Set("Display", "Scale", "2", strError)) << lpOwned;
        EXPECT_NE(strError.find("belongs to another user"), std::string::npos) << strError;
        for (const char* lpDir : {"/.config", "/.config/starcatch"})
        {
            struct stat st
            {
            };
            // Each folder must either not exist or still be the user's; one made by this process
            // would belong to root.
            EXPECT_TRUE(stat((home.Path() + lpDir).c_str(), &st) != 0 || st.st_uid == 65534)
                << lpOwned << ": " << lpDir << " was made as root";
        }
        EXPECT_FALSE(std::filesystem::exists(home.File(".config/starcatch/settings.ini")));
    }
}
