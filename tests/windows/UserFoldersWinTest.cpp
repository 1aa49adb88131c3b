// The player's folders on Windows: the roaming application data, or the program's own folder
// when portable.txt lies beside it (kit_tests_test.sh runs a copy of this program so).
#include "platform/replay/CReplayShelf.h"
#include "platform/store/CFileLocator.h"
#include "platform/store/CSettings.h"
#include "platform/store/CUserFolders.h"
#include "platform/store/CWinText.h"
#include "tests/windows/CWinTempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

using EFolder = CUserFolders::EFolder;

namespace
{
// Decides at run time which of the two tests below does its work and which skips itself, so one
// run covers one layout; the other needs a copy of the program with or without portable.txt.
bool IsPortable()
{
    return std::filesystem::exists(
        CWinText::Wide(CFileLocator::GetExecutableDir() + "\\portable.txt"));
}

// The settings saved and the replays folder made where the folders say.
void SaveAndMake()
{
    // The paths are asked for here and not passed in, so a caller must set APPDATA first. A failed
    // ASSERT ends this helper only, and the test's own checks still run.
    CSettings settings;
    std::string strWarning, strError;
    ASSERT_TRUE(settings.Load(CSettings::DefaultPath(), strWarning)) << strWarning;
    ASSERT_TRUE(settings.Set("Display", "Scale", "2", strError)) << strError;
    ASSERT_TRUE(CReplayShelf::Prepare(CReplayShelf::DefaultDir(), strError)) << strError;
    EXPECT_TRUE(std::filesystem::is_directory(CWinText::Wide(CReplayShelf::DefaultDir())));
}
} // namespace

TEST(WindowsUserFolders, TheApplicationDataWithTheMissingFoldersMade)
{
    if (IsPortable())
    {
        GTEST_SKIP() << "a portable copy";
    }
    CWinTempDir dir("Roaming \xC3\xA9");
    // Neither AppData nor Roaming is made by this test, so saving the settings has to make the
    // whole chain of folders.
    const std::string strAppData = dir.File("AppData\\Roaming");
    ASSERT_EQ(_wputenv_s(L"APPDATA", CWinText::Wide(strAppData).c_str()), 0);
    EXPECT_EQ(CUserFolders::Path(EFolder::kConfig), strAppData + "\\Starcatch");
    EXPECT_EQ(CUserFolders::Path(EFolder::kData), strAppData + "\\Starcatch");
    EXPECT_EQ(CUserFolders::Path(EFolder::kReplays), strAppData + "\\Starcatch\\replays");
    EXPECT_EQ(CSettings::DefaultPath(), strAppData + "\\Starcatch\\settings.ini");
    SaveAndMake();
    EXPECT_TRUE(std::filesystem::exists(CWinText::Wide(strAppData + "\\Starcatch\\settings.ini")));

    // An empty value removes the variable, and the paths must then come back empty, not relative
    // to the current directory.
    ASSERT_EQ(_wputenv_s(L"APPDATA", L""), 0);
    EXPECT_EQ(CUserFolders::Path(EFolder::kReplays), "");
    EXPECT_EQ(CSettings::DefaultPath(), "");
    std::string strError;
    // Never loaded, so it has no file to save to; the error has to name the variable that is the
    // cause.
    CSettings nowhere;
    EXPECT_FALSE(nowhere.Set("Display", "Scale", "2", strError));
    EXPECT_NE(strError.find("APPDATA is not set"), std::string::npos) << strError;
}

TEST(WindowsUserFolders, BesideAPortableProgram)
{
    if (!IsPortable())
    {
        GTEST_SKIP() << "no portable.txt beside the program";
    }
    CWinTempDir dir;
    // APPDATA points to a real, empty folder, so a wrong use of it would succeed and show up in
    // the count of entries at the end.
    ASSERT_EQ(_wputenv_s(L"APPDATA", CWinText::Wide(dir.Path()).c_str()), 0);
    const std::string strProgram = CFileLocator::GetExecutableDir();
    EXPECT_EQ(CUserFolders::Path(EFolder::kConfig), strProgram);
    EXPECT_EQ(CUserFolders::Path(EFolder::kReplays), strProgram + "\\replays");
    EXPECT_EQ(CSettings::DefaultPath(), strProgram + "\\settings.ini");
    // What this makes lies beside the program and not in dir, and the test does not remove it.
    SaveAndMake();
    EXPECT_TRUE(std::filesystem::exists(CWinText::Wide(strProgram + "\\settings.ini")));
    EXPECT_EQ(dir.Entries(), 0u) << "the application data was used";
}
