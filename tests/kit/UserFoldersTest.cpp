/*
 * Checks where the user's config, data and replay folders are looked for and how they are made.
 * The first case works on the environment alone and compares paths; the second makes real folders
 * under a temporary one and reads back their type and permissions. An empty path stands for a
 * folder that cannot be placed, and Missing gives the reason in words.
 */
#include "platform/store/CUserFolders.h"
#include "tests/CEnv.h"
#include "tests/CTempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using EFolder = CUserFolders::EFolder;

TEST(UserFolders, TheXdgFoldersOrTheirPlacesUnderHome)
{
    struct CCase
    {
        const char* lpConfigHome;
        const char* lpDataHome;
        const char* lpHome;
        const char* lpConfig;
        const char* lpData;
    };
    // Each row gives XDG_CONFIG_HOME, XDG_DATA_HOME and HOME, then the config and data paths
    // expected. The two are resolved separately: with just /c set, config is found and data is
    // empty.
    const CCase aCase[] = {
        {"/c", "/d", "/h", "/c/starcatch", "/d/starcatch"},
        {nullptr, nullptr, "/h", "/h/.config/starcatch", "/h/.local/share/starcatch"},
        // A relative or empty variable is passed over, as the XDG rules ask.
        {"c", "", "/h", "/h/.config/starcatch", "/h/.local/share/starcatch"},
        {"/c", nullptr, nullptr, "/c/starcatch", ""},
        {nullptr, nullptr, "home", "", ""},
        {nullptr, nullptr, nullptr, "", ""},
    };
    for (const CCase& c : aCase)
    {
        CEnv env;
        env.Set("XDG_CONFIG_HOME", c.lpConfigHome);
        env.Set("XDG_DATA_HOME", c.lpDataHome);
        env.Set("HOME", c.lpHome);
        const std::string strData = c.lpData;
        const std::string strWhere = std::string(c.lpHome ? c.lpHome : "(no HOME)");
        EXPECT_EQ(CUserFolders::Path(EFolder::kConfig), c.lpConfig) << strWhere;
        EXPECT_EQ(CUserFolders::Path(EFolder::kData), strData) << strWhere;
        // Without a data folder this has to stay empty; a bare "/replays" would point at the root
        // of the file system. The same goes for the settings file below.
        EXPECT_EQ(CUserFolders::Path(EFolder::kReplays),
                  strData.empty() ? "" : strData + "/replays");
        EXPECT_EQ(CUserFolders::File(EFolder::kConfig, "settings.ini"),
                  *c.lpConfig ? std::string(c.lpConfig) + "/settings.ini" : "");
    }
    // Replays lie under the data folder, so their message names the data variable.
    EXPECT_EQ(CUserFolders::Missing(EFolder::kConfig), "neither XDG_CONFIG_HOME nor HOME is set");
    EXPECT_EQ(CUserFolders::Missing(EFolder::kReplays), "neither XDG_DATA_HOME nor HOME is set");
}

TEST(UserFolders, AFolderIsMadeWithTheMissingOnesAboveItPrivate)
{
    CTempDir dir;
    std::string strError;
    ASSERT_TRUE(CUserFolders::Make(dir.File("home/.local/share/starcatch/replays"), strError))
        << strError;
    // Making a folder that is already there counts as success.
    ASSERT_TRUE(CUserFolders::Make(dir.File("home/.local/share/starcatch/replays"), strError))
        << strError;
    // MakeFor makes the folders above the file, not the file itself, which is written further
    // down.
    ASSERT_TRUE(CUserFolders::MakeFor(dir.File("home/.config/starcatch/settings.ini"), strError))
        << strError;
    for (const char* lpDir :
         {"home", "home/.local", "home/.local/share/starcatch/replays", "home/.config/starcatch"})
    {
        // The word struct is needed, since stat is also the name of the function called below.
        struct stat st
        {
        };
        ASSERT_EQ(stat(dir.File(lpDir).c_str(), &st), 0) << lpDir;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << lpDir;
        // The mask drops the file type bits. The folders in between are checked too, as each one
        // made on the way has to be private, not just the last.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << lpDir;
    }
    // A file where a folder should be is a failure, with its reason.
    dir.Write("home/.config/starcatch/settings.ini", "");
    EXPECT_FALSE(CUserFolders::Make(dir.File("home/.config/starcatch/settings.ini/x"), strError));
    EXPECT_NE(strError.find("settings.ini/x"), std::string::npos) << strError;
    // A bare file name has no folder part, so there is nothing to make and the call succeeds.
    EXPECT_TRUE(CUserFolders::MakeFor("settings.ini", strError)); // the current folder
}
