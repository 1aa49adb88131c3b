#include "CAsOrdinaryUser.h"
#include "CProfile.h"
#include "CTempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
int Read(const std::string& strContent)
{
    std::string v;
    return CProfile::FindValue(strContent, "Info", "PlayMaxStage", v) && !v.empty()
               ? CProfile::ParseInt(v)
               : 0;
}
} // namespace

TEST(Profile, ReadsLikeTheWindowsProfileFunctions)
{
    const struct
    {
        const char* lpName;
        std::string strContent;
        int nExpected;
    } aCase[] = {
        {"plain", "[Info]\nPlayMaxStage=3\n", 3},
        {"CRLF", "[Info]\r\nPlayMaxStage=4\r\n", 4},
        {"CR only", "[Info]\rPlayMaxStage=5\r", 5},
        {"byte-order mark", "\xEF\xBB\xBF[Info]\r\nPlayMaxStage=6\r\n", 6},
        {"names without regard to case", "[info]\nplaymaxstage=2\n", 2},
        {"blanks around names and values", "  [ Info ]  \n\t PlayMaxStage \t=\t 7 \n", 7},
        {"trailing text", "[Info]\nPlayMaxStage=7abc\n", 7},
        {"trailing comment", "[Info]\nPlayMaxStage=5 ; note\n", 5},
        {"no number", "[Info]\nPlayMaxStage=abc\n", 0},
        {"empty key", "[Info]\n=abc\nPlayMaxStage=\n", 0},
        {"quoted", "[Info]\nPlayMaxStage=\"8\"\n", 8},
        {"single quotes", "[Info]\nPlayMaxStage='8'\n", 8},
        {"sign", "[Info]\nPlayMaxStage=+3\n", 3},
        {"negative", "[Info]\nPlayMaxStage=-4\n", -4},
        {"beyond 32 bits wraps", "[Info]\nPlayMaxStage=4294967299\n", 3},
        {"first key wins", "[Info]\nPlayMaxStage=2\nPlayMaxStage=9\n", 2},
        {"first section wins", "[Info]\nOther=1\n[Info]\nPlayMaxStage=9\n", 0},
        {"key before any section", "PlayMaxStage=5\n[Info]\n", 0},
        {"other section", "[Other]\nPlayMaxStage=5\n", 0},
        {"line without equals", "[Info]\nPlayMaxStage\n", 0},
        {"commented out", "[Info]\n;PlayMaxStage=5\n", 0},
        {"empty file", "", 0},
        {"binary garbage", std::string("\0\xFF[\x01=\n\0\0", 8), 0},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(Read(c.strContent), c.nExpected) << c.lpName;
    }
}

TEST(Profile, WriteKeepsEveryOtherLine)
{
    const struct
    {
        const char* lpName;
        std::string strBefore;
        std::string strAfter;
    } aCase[] = {
        {"new file", "", "[Info]\nPlayMaxStage=4\n"},
        {"replace, CRLF kept",
         "; saved by the game\r\n[Display]\r\nMode=1\r\n\r\n[Info]\r\nplaymaxstage = 2 "
         "\r\nOther=x\r\n",
         "; saved by the "
         "game\r\n[Display]\r\nMode=1\r\n\r\n[Info]\r\nplaymaxstage=4\r\nOther=x\r\n"},
        {"key added to the section", "[Info]\r\nOther=x\r\n\r\n[Next]\r\nA=1\r\n",
         "[Info]\r\nOther=x\r\nPlayMaxStage=4\r\n\r\n[Next]\r\nA=1\r\n"},
        {"section added", "[Other]\nA=1", "[Other]\nA=1\n[Info]\nPlayMaxStage=4\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[Info]\nPlayMaxStage=1\n",
         "\xEF\xBB\xBF[Info]\nPlayMaxStage=4\n"},
        {"last line without line end", "[Info]\nOther=x", "[Info]\nOther=x\nPlayMaxStage=4\n"},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CProfile::SetValue(c.strBefore, "Info", "PlayMaxStage", "4"), c.strAfter)
            << c.lpName;
        EXPECT_EQ(Read(CProfile::SetValue(c.strBefore, "Info", "PlayMaxStage", "4")), 4)
            << c.lpName;
    }
}

TEST(Profile, FileRoundTripAndNoLeftovers)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 0);
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "3", strPath));
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, strPath), 3);
    EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=3\n");
    // Only the file itself: the temporary file was renamed over it.
    int nEntries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
    {
        ++nEntries;
    }
    EXPECT_EQ(nEntries, 1);
}

TEST(Profile, ReadOnlyFileAndDirectoryAreLeftAlone)
{
    CTempDir dir, ro;
    AsOrdinaryUser(
        {dir.Path(), ro.Path()},
        [&]
        {
            dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=2\n");
            chmod(dir.File("Starcatch.ini").c_str(), 0444);
            EXPECT_FALSE(
                CProfile::WriteString("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini")));
            EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=2\n");
            // A read-only directory: nothing can be written, and reads behave as on a first run.
            chmod(ro.Path().c_str(), 0555);
            EXPECT_FALSE(
                CProfile::WriteString("Info", "PlayMaxStage", "0", ro.File("Starcatch.ini")));
            EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, ro.File("Starcatch.ini")), 0);
            EXPECT_FALSE(std::filesystem::exists(ro.File("Starcatch.ini")));
        });
}

TEST(Profile, ReadOnlyFileIsLeftAloneEvenForRoot)
{
    CTempDir dir;
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=2\n");
    chmod(dir.File("Starcatch.ini").c_str(), 0444);
    // access(W_OK) is true for root, so root may write; everyone else must be refused.
    bool bWritten = CProfile::WriteString("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini"));
    EXPECT_EQ(bWritten, geteuid() == 0);
    struct stat st
    {
    };
    stat(dir.File("Starcatch.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u); // the mode survives the rename
}

TEST(Profile, UnchangedContentIsNotRewritten)
{
    CTempDir dir;
    dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=0\n");
    struct stat before
    {
    };
    stat(dir.File("Starcatch.ini").c_str(), &before);
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "0", dir.File("Starcatch.ini")));
    struct stat after
    {
    };
    stat(dir.File("Starcatch.ini").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(Profile, AKillAtAnyMomentOfAWriteLeavesTheOldOrTheNewFile)
{
    CTempDir dir;
    const std::string strPath = dir.File("Starcatch.ini");
    const std::string strA = "; kept\r\n[Display]\r\nMode=1\r\n[Info]\r\nPlayMaxStage=1\r\n";
    const std::string strB = "; kept\r\n[Display]\r\nMode=1\r\n[Info]\r\nPlayMaxStage=2\r\n";
    dir.Write("Starcatch.ini", strA);
    for (int nRound = 0; nRound < 60; ++nRound)
    {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            for (int i = 0;; ++i)
            {
                CProfile::WriteString("Info", "PlayMaxStage", i % 2 ? "1" : "2", strPath);
            }
        }
        usleep(static_cast<useconds_t>(200 + (nRound * 379) % 3000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::string strNow = dir.Read("Starcatch.ini");
        ASSERT_TRUE(strNow == strA || strNow == strB) << "round " << nRound << ": " << strNow;
    }
}

TEST(Profile, ALargeFileIsReadWholeAndKeptOnWrite)
{
    CTempDir dir;
    std::string strBig = "[Notes]\n";
    while (strBig.size() < (size_t{10} << 20))
    {
        strBig += "Line" + std::to_string(strBig.size()) + "=some text that fills the file\n";
    }
    dir.Write("Starcatch.ini", strBig + "[Info]\nPlayMaxStage=4\n");
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 4);
    ASSERT_TRUE(CProfile::WriteString("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini")));
    EXPECT_EQ(dir.Read("Starcatch.ini"), strBig + "[Info]\nPlayMaxStage=5\n");
}

TEST(Profile, ADirectoryInPlaceOfTheFileIsLeftAlone)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("Starcatch.ini"));
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 0);
    EXPECT_FALSE(CProfile::WriteString("Info", "PlayMaxStage", "0", dir.File("Starcatch.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("Starcatch.ini")));
}
