/*
 * Checks which files CHookFile::Open accepts when an environment variable gives the path. A case
 * prepares a fresh temporary directory, points the variable into it, opens the file, writes one
 * line if a stream was given, and then reads the directory back. The return value, the stream from
 * Get and the bytes left on disk must agree with each other.
 */
#include "platform/store/CHookFile.h"
#include "tests/CTempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// A hook's file is made new, or replaces an earlier one of the hook's own; anything else is
// left as it was.
TEST(HookFile, MakesANewFileOrReplacesItsOwnAndLeavesEveryOtherAlone)
{
    constexpr const char* kVariable = "STARCATCH_TEST_HOOK_FILE";
    // rfind from position 0 can match only at the start, so this is a prefix test.
    const auto IsOwn = [](const std::string& strText) { return strText.rfind("hook\n", 0) == 0; };
    struct
    {
        const char* lpName;
        const char* lpBefore; // nullptr: nothing there; "->": a link to an own file
        bool bOpened;
    } const aCase[] = {
        {"new.log", nullptr, true},
        {"own.log", "hook\nhook\n", true},
        {"Starcatch.ini", "[Info]\nPlayMaxStage=7\n", false},
        {"link.log", "->", false},
    };
    for (const auto& c : aCase)
    {
        CTempDir dir;
        const std::string strPath = dir.File(c.lpName);
        const std::string strBefore = c.lpBefore ? c.lpBefore : "";
        if (strBefore == "->")
        {
            // The target holds text that IsOwn accepts, so a refusal here is due to the link and
            // not to the content.
            dir.Write("target.log", "hook\n");
            ASSERT_EQ(symlink(dir.File("target.log").c_str(), strPath.c_str()), 0);
        }
        else if (c.lpBefore)
        {
            dir.Write(c.lpName, strBefore);
        }
        setenv(kVariable, strPath.c_str(), 1);
        {
            // The block ends the object's life before the file is read back, since stdio may hold
            // the written line until the stream is closed.
            CHookFile file;
            EXPECT_EQ(file.Open(kVariable, IsOwn), c.bOpened) << c.lpName;
            EXPECT_EQ(file.Get() != nullptr, c.bOpened) << c.lpName;
            if (file.Get())
            {
                std::fputs("hook\n", file.Get());
            }
        }
        if (c.bOpened)
        {
            // own.log held two lines before; a single one now shows that it was emptied and not
            // appended to.
            EXPECT_EQ(dir.Read(c.lpName), "hook\n") << c.lpName;
        }
        else
        {
            EXPECT_EQ(dir.Read(strBefore == "->" ? "target.log" : c.lpName),
                      strBefore == "->" ? "hook\n" : strBefore)
                << c.lpName;
            EXPECT_EQ(std::filesystem::is_symlink(strPath), strBefore == "->") << c.lpName;
        }
    }
    unsetenv(kVariable);
    CHookFile unset;
    EXPECT_FALSE(unset.Open(kVariable, IsOwn));
}
