// The window's list of recordings and their playing by a child run of a program, here the
// test's own echo (tests/kit/ChildEcho.cpp) standing for the game.
#include "platform/replay/CChildProgram.h"
#include "platform/replay/CShelfRecordings.h"
#include "tests/CEnv.h"
#include "tests/CFakeHost.h"
#include "tests/CTempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <utime.h>

namespace
{
// Enough for List to take a file as a recording; a good name alone does not do.
constexpr const char* kRecording = "starcatch-replay 1.0.0\nend 0\n";

// Splits at each newline and keeps empty lines, so an empty argument is not lost: "a\n\nb\n" gives
// "a", "" and "b". Text after the last newline is dropped.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> a;
    size_t i = 0;
    for (size_t n; (n = strText.find('\n', i)) != std::string::npos; i = n + 1)
    {
        a.push_back(strText.substr(i, n - i));
    }
    return a;
}

// The echo's environment: its file, and a hold until the test lets it end.
struct CEcho
{
    CTempDir dir;
    CEnv env;
    // lpExit is the code the echo ends with.
    CEcho(const char* lpExit = "0")
    {
        env.Set("STARCATCH_CHILD_ECHO", dir.File("echo").c_str());
        env.Set("STARCATCH_CHILD_HOLD", dir.File("go").c_str());
        env.Set("STARCATCH_CHILD_EXIT", lpExit);
    }
    // True once the child has made its file, so it is known to be running before a test lets it
    // end or closes the window.
    bool Started() const { return std::filesystem::exists(dir.File("echo")); }
    // Making the file "go" releases the child. It may be called before the start, and then the
    // child does not wait.
    void LetEnd() const { dir.Write("go", ""); }
};
} // namespace

TEST(ChildProgram, WindowsCommandLinesSplitIntoTheSameArguments)
{
    // Worked out from the C runtime's rules: backslashes are plain but before a quote.
    const struct
    {
        std::vector<std::string> astrArg;
        const char* lpLine;
    } aCase[] = {
        {{}, "\"C:\\Games\\Starcatch.exe\""},
        {{"--replay", "C:\\r\\a.keys"}, "\"C:\\Games\\Starcatch.exe\" --replay C:\\r\\a.keys"},
        {{"two words"}, "\"C:\\Games\\Starcatch.exe\" \"two words\""},
        {{""}, "\"C:\\Games\\Starcatch.exe\" \"\""},
        {{"say \"hi\""}, "\"C:\\Games\\Starcatch.exe\" \"say \\\"hi\\\"\""},
        {{"a\\\"b"}, "\"C:\\Games\\Starcatch.exe\" \"a\\\\\\\"b\""},
        {{"C:\\my dir\\"}, "\"C:\\Games\\Starcatch.exe\" \"C:\\my dir\\\\\""},
        {{"tab\there"}, "\"C:\\Games\\Starcatch.exe\" \"tab\there\""},
        {{"ゲーム"}, "\"C:\\Games\\Starcatch.exe\" ゲーム"},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CChildProgram::CommandLine("C:\\Games\\Starcatch.exe", c.astrArg), c.lpLine);
    }
}

TEST(ChildProgram, EachArgumentArrivesWholeAndTheExitCodeComesBack)
{
    CEcho echo("3");
    echo.LetEnd();
    // A shell would expand "$(id)" and "*", and careless quoting would lose the empty argument.
    // None may hold a newline, as the echo writes one argument to a line.
    const std::vector<std::string> astrArg = {"--replay", "a b.keys", "",      "say \"hi\"",
                                              "C:\\x\\",  "ゲーム",   "$(id)", "*"};
    CChildProgram child;
    std::string strError;
    ASSERT_TRUE(child.Start(STARCATCH_CHILD_ECHO, astrArg, strError)) << strError;
    int nCode = -1;
    // Wait gives false while the child still runs, so nCode is read only after the loop.
    while (!child.Wait(1000, nCode))
    {
    }
    EXPECT_EQ(nCode, 3);
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(Lines(echo.dir.Read("echo")), astrArg);

    // A program that cannot be started is reported by Start itself, with its name in the message.
    EXPECT_FALSE(child.Start(echo.dir.File("no such program"), {}, strError));
    EXPECT_NE(strError.find("no such program"), std::string::npos) << strError;
    EXPECT_FALSE(CChildProgram::OwnPath().empty());
}

TEST(ShelfRecordings, TheNewestOfOurRecordingsWithTheirDateAndHowFar)
{
    const struct
    {
        const char* lpName;
        const char* lpWhen;
        // A number at the end of the name is left out: "stage10-failed-3" reads "stage 10, failed"
        // and "title-2" reads "title".
        const char* lpHowFar;
    } aName[] = {
        {"2026-12-18_2130_stage7-cleared.keys", "2026-12-18 21:30", "stage 7, cleared"},
        {"2026-12-18_0905_stage10-failed-3.keys", "2026-12-18 09:05", "stage 10, failed"},
        {"2027-01-02_0000_stage1.keys", "2027-01-02 00:00", "stage 1"},
        {"2026-12-18_2130_stage2-2.keys", "2026-12-18 21:30", "stage 2"},
        {"2026-12-18_2130_ending.keys", "2026-12-18 21:30", "ending"},
        {"2026-12-18_2130_title-2.keys", "2026-12-18 21:30", "title"},
    };
    for (const auto& c : aName)
    {
        CRecordingList::CEntry entry;
        ASSERT_TRUE(CShelfRecordings::Describe(c.lpName, entry)) << c.lpName;
        EXPECT_EQ(entry.strId, c.lpName);
        EXPECT_EQ(entry.strWhen, c.lpWhen) << c.lpName;
        EXPECT_EQ(entry.strHowFar, c.lpHowFar) << c.lpName;
    }
    CRecordingList::CEntry entry;
    EXPECT_FALSE(CShelfRecordings::Describe("mine.keys", entry));
    // The name itself would do, but a path in front of it is refused, so an entry cannot lead out
    // of the folder.
    EXPECT_FALSE(CShelfRecordings::Describe("../2026-12-18_2130_stage1.keys", entry));

    // Newest by when each was written, not by its name; a file of our name that is not a
    // recording, a renamed one and the player's own are not offered.
    CTempDir dir;
    const time_t nThen = 1797622200;
    const char* aWritten[] = {"2026-12-18_2130_stage7-cleared.keys", "2026-12-19_1000_stage1.keys",
                              "2026-12-17_2200_stage3-failed.keys"};
    // Each file is dated a minute after the one before, against the order of the names: the
    // recording named for the 17th is the newest. The time is set after writing, since writing
    // sets it too.
    for (int i = 0; i < 3; ++i)
    {
        dir.Write(aWritten[i], kRecording);
        const struct utimbuf times
        {
            nThen + i * 60, nThen + i * 60
        };
        utime(dir.File(aWritten[i]).c_str(), &times);
    }
    dir.Write("2026-12-20_1000_stage2.keys", "not a recording");
    dir.Write("2026-12-20_1000_stage2 (copy).keys", kRecording);
    dir.Write("mine.keys", kRecording);
    CFakeHost host;
    CShelfRecordings list(host, dir.Path(), STARCATCH_CHILD_ECHO);
    std::vector<std::string> astrId;
    for (const auto& e : list.List(10))
    {
        astrId.push_back(e.strId);
    }
    EXPECT_EQ(astrId, (std::vector<std::string>{aWritten[2], aWritten[1], aWritten[0]}));
    ASSERT_EQ(list.List(2).size(), 2u);
    // The limit keeps the newest: stage 3 comes first, stage 1 second, and the older stage 7 is
    // cut off.
    EXPECT_EQ(list.List(2)[1].strHowFar, "stage 1");
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(CShelfRecordings(host, dir.File("none"), STARCATCH_CHILD_ECHO).List(10).empty());
}

TEST(ShelfRecordings, OneIsPlayedByTheProgramWhileTheWindowAnswers)
{
    CEcho echo;
    CTempDir replays;
    // The space in the folder's name shows that the path reaches the program as one argument.
    const std::string strDir = replays.File("my replays");
    std::filesystem::create_directory(strDir);
    const std::string strName = "2026-12-18_2130_stage7-cleared.keys";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // List reads it.
    std::ofstream(strDir + "/" + strName) << kRecording;
    CFakeHost host;
    // The window is answered until the child ends: it is let end once it has started.
    host.m_fnOnWait = [&]
    {
        if (echo.Started())
        {
            echo.LetEnd();
        }
    };
    CShelfRecordings list(host, strDir, STARCATCH_CHILD_ECHO);
    const auto aEntry = list.List(5);
    ASSERT_EQ(aEntry.size(), 1u);
    std::string strError;
    EXPECT_TRUE(list.Play(aEntry[0], strError)) << strError;
    // Shows that Play went on waiting through the host instead of only for the child.
    EXPECT_GT(host.m_nWaits, 0);
    EXPECT_EQ(Lines(echo.dir.Read("echo")),
              (std::vector<std::string>{"--replay", strDir + "/" + strName}));
}

TEST(ShelfRecordings, AWindowClosedMeanwhileEndsTheReplayAndStaysClosed)
{
    CEcho echo; // never let end
    CTempDir replays;
    const std::string strName = "2026-12-18_2130_stage7-cleared.keys";
    replays.Write(strName, kRecording);
    CFakeHost host;
    // Closes the window once the child is up, and keeps it closed from then on.
    host.m_fnOnWait = [&] { host.m_bClosed = host.m_bClosed || echo.Started(); };
    CShelfRecordings list(host, replays.Path(), STARCATCH_CHILD_ECHO);
    std::string strError;
    // Closing the window is no failure to play, so Play gives true and there is nothing to report.
    EXPECT_TRUE(list.Play(list.List(1).at(0), strError)) << strError;
    EXPECT_FALSE(host.WaitEvents());
    // The child was not released by the test, so it was Play that ended it.
    EXPECT_FALSE(std::filesystem::exists(echo.dir.File("go")));
}

TEST(ShelfRecordings, WhatCannotBePlayedIsSaid)
{
    CTempDir replays;
    const std::string strName = "2026-12-18_2130_stage7-cleared.keys";
    replays.Write(strName, kRecording);
    CFakeHost host;
    std::string strError;
    // Built by hand, as List would not offer such an id; Play has to check it again for itself.
    CRecordingList::CEntry entry{"../" + strName, "", ""};
    EXPECT_FALSE(
        CShelfRecordings(host, replays.Path(), STARCATCH_CHILD_ECHO).Play(entry, strError));
    EXPECT_NE(strError.find("not a recording of the replays folder"), std::string::npos);

    entry.strId = strName;
    EXPECT_FALSE(CShelfRecordings(host, replays.Path(), "").Play(entry, strError));
    EXPECT_NE(strError.find("program file"), std::string::npos) << strError;

    // The child starts and ends as it should, but a code other than 0 counts as a failed replay
    // and is named in the message.
    CEcho echo("2");
    echo.LetEnd();
    EXPECT_FALSE(
        CShelfRecordings(host, replays.Path(), STARCATCH_CHILD_ECHO).Play(entry, strError));
    EXPECT_NE(strError.find("ended with 2"), std::string::npos) << strError;
}
