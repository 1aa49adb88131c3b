// Recordings on Windows' own calls: written beside the replays and renamed into place in a
// folder named beyond ASCII, a name already taken left alone, the folder in the application
// data, the newest kept, stale temporary files cleaned and the player's own files untouched.
#include "platform/input/CKeys.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayRecorder.h"
#include "platform/replay/CReplayShelf.h"
#include "platform/store/CWinText.h"
#include "tests/windows/CWinTempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <windows.h>

namespace
{
// Sets a file's last write time nSeconds before now.
void Age(const std::string& strPath, int nSeconds)
{
    // SetFileTime needs just the right to write attributes, and OPEN_EXISTING makes a wrong path
    // fail instead of making an empty file. The share mode of 0 means the file must not be open
    // elsewhere. A failed ASSERT here returns from this helper only; the calling test goes on.
    HANDLE h = CreateFileW(CWinText::Wide(strPath).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << strPath;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // A FILETIME is two 32-bit halves; joining them in one 64-bit number lets the subtraction
    // borrow from the high half.
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // The unit is 100 nanoseconds, so a second is 10000000 of them. The cast comes before the
    // multiplication because 5000 seconds make 50000000000, more than 32 bits hold.
    t.QuadPart -= static_cast<ULONGLONG>(nSeconds) * 10000000;
    FILETIME then{t.LowPart, t.HighPart};
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &then));
    CloseHandle(h);
}

void Put(const std::string& strPath, const std::string& strData)
{
    // Binary mode keeps "\n" as one byte. The stream is a temporary, closed at the end of this
    // statement, so Age can open the file straight afterwards.
    std::ofstream(std::filesystem::path(CWinText::Wide(strPath)), std::ios::binary) << strData;
}

// Up is held on frames 0, 3, 6 and so on and released on the two after each, so the recording gets
// a steady run of key changes; the pad stays at its default state.
void Snapshots(CReplayRecorder& recorder, int nFrames)
{
    CKeyboardState abKey{};
    for (int i = 0; i < nFrames; ++i)
    {
        abKey[CKeys::kUp] = i % 3 == 0;
        recorder.OnSnapshot(abKey, CPadState{});
    }
}
} // namespace

TEST(WindowsReplay, ARecordingIsRenamedIntoPlaceAndATakenNameIsLeftAlone)
{
    CWinTempDir dir("Wiederholungen \xE2\x98\x85 \xE6\x97\xA5\xE6\x9C\xAC");
    const std::string strIni = "[Info]\r\nPlayMaxStage=3\r\n";
    CReplayRecorder recorder;
    std::string strError;
    ASSERT_TRUE(recorder.Start(dir.Path(), &strIni, strError)) << strError;
    Snapshots(recorder, 5000); // past a block, so part of it is read back from the file
    // Taken while the recording is still open, to be compared byte for byte with the file that
    // Finish leaves.
    const std::string strSoFar = recorder.GetTextSoFar();
    ASSERT_TRUE(recorder.Finish(dir.File("game.keys"), strError)) << strError;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.keys"});
    const std::string strText = dir.Read("game.keys");
    EXPECT_EQ(strText, strSoFar);
    CReplayFile replay;
    ASSERT_TRUE(replay.Parse(strText, strError)) << strError;
    EXPECT_EQ(replay.GetIni(), strIni);
    EXPECT_EQ(replay.GetFrameCount(), 5000u);

    // The same recorder starts again after Finish, this time with no progress to carry.
    ASSERT_TRUE(recorder.Start(dir.Path(), nullptr, strError)) << strError;
    Snapshots(recorder, 10);
    // Named as the game names it, folder and name joined by '/'; told in Windows' separators.
    EXPECT_FALSE(recorder.Finish(dir.Path() + "/game.keys", strError));
    EXPECT_EQ(strError, dir.File("game.keys") + " is already there");
    EXPECT_EQ(dir.Read("game.keys"), strText);
    // A refused Finish must also take its temporary file away, so the earlier recording is the
    // only name left.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.keys"});

    EXPECT_FALSE(recorder.Start(dir.File("missing"), nullptr, strError));
    EXPECT_NE(strError.find("cannot make a file in " + dir.File("missing")), std::string::npos)
        << strError;
}

TEST(WindowsReplay, StaleTemporariesGoAndOnesInUseStay)
{
    CWinTempDir dir;
    dir.Write(".recording.keys.123456", "killed a while ago");
    Age(dir.File(".recording.keys.123456"), 120);
    dir.Write(".recording.keys.654321", "killed just now");
    // The tail has five characters where the two names above have six. It is made as old as the
    // stale one, so nothing but its name can keep it.
    dir.Write(".recording.keys.12345", "not ours: too short a tail");
    Age(dir.File(".recording.keys.12345"), 120);
    CReplayRecorder first, second;
    std::string strError;
    ASSERT_TRUE(first.Start(dir.Path(), nullptr, strError)) << strError;
    // Starts while the first recorder's temporary file is in use, so this cleaning must tell a
    // file being written from one left behind.
    ASSERT_TRUE(second.Start(dir.Path(), nullptr, strError)) << strError;
    // The killed games' went, however fresh; the one not of ours and the two being written
    // stayed.
    const std::vector<std::string> astrNames = dir.Names();
    // The three are the short-tailed name and one temporary file for each of the two recorders.
    EXPECT_EQ(astrNames.size(), 3u);
    EXPECT_EQ(std::count(astrNames.begin(), astrNames.end(), ".recording.keys.123456"), 0);
    EXPECT_EQ(std::count(astrNames.begin(), astrNames.end(), ".recording.keys.654321"), 0);
    EXPECT_EQ(std::count(astrNames.begin(), astrNames.end(), ".recording.keys.12345"), 1);
    first.Abandon();
    second.Abandon();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{".recording.keys.12345"});
}

TEST(WindowsReplay, TheShelfIsInTheApplicationDataAndKeepsTheNewest)
{
    CWinTempDir dir("Anwendungsdaten \xC3\xA4");
    const std::wstring strAppData = CWinText::Wide(dir.Path());
    // This changes the environment of the whole test process, not just of this test, so it holds
    // until APPDATA is set again.
    ASSERT_EQ(_wputenv_s(L"APPDATA", strAppData.c_str()), 0);
    const std::string strDir = CReplayShelf::DefaultDir();
    EXPECT_EQ(strDir, dir.Path() + "\\Starcatch\\replays");
    std::string strError;
    ASSERT_TRUE(CReplayShelf::Prepare(strDir, strError)) << strError;
    ASSERT_TRUE(CReplayShelf::Prepare(strDir, strError)) << strError; // already there
    EXPECT_TRUE(std::filesystem::is_directory(CWinText::Wide(strDir)));

    const time_t nStart = 1797622200;
    const std::string strFirst = CReplayShelf::NameFor(strDir, nStart, "stage7-cleared");
    ASSERT_TRUE(CReplayShelf::IsOurName(strFirst)) << strFirst;
    Put(strDir + "\\" + strFirst, "x");
    // ".keys" is five characters long, so the cut removes it and the number goes in before the
    // extension: "a.keys" would give "a-2.keys".
    EXPECT_EQ(CReplayShelf::NameFor(strDir, nStart, "stage7-cleared"),
              strFirst.substr(0, strFirst.size() - 5) + "-2.keys");
    // Removed so that it does not count among the files pruned below.
    std::filesystem::remove(CWinText::Wide(strDir + "\\" + strFirst));

    // Five of ours, oldest first, a renamed one older still and one moved in: three kept.
    std::vector<std::string> astrKept;
    // The ages run 1000, 940, 880, 820 and 760 seconds, so the order by time agrees with the order
    // by name. The last three, days 12 to 14, are the ones expected to stay.
    for (int i = 0; i < 5; ++i)
    {
        const std::string strName = "2026-12-1" + std::to_string(i) + "_2130_stage1.keys";
        Put(strDir + "\\" + strName, "starcatch-replay 1\nend 0\n");
        Age(strDir + "\\" + strName, 1000 - i * 60);
        if (i >= 2)
        {
            astrKept.push_back(strName);
        }
    }
    // At 5000 seconds this is the oldest file of all, yet it must survive: " (copy)" makes it a
    // name that pruning neither deletes nor counts towards the three.
    const std::string strRenamed = "2026-12-09_2130_stage7-cleared (copy).keys";
    Put(strDir + "\\" + strRenamed, "mine");
    Age(strDir + "\\" + strRenamed, 5000);
    Put(strDir + "\\mine.keys", "mine");
    // The name passed last is that of day 14, the newest of the five, so it is among the three
    // kept by age as well.
    CReplayShelf::Prune(strDir, 3, astrKept.back());
    std::vector<std::string> astrLeft;
    for (const auto& entry : std::filesystem::directory_iterator(CWinText::Wide(strDir)))
    {
        astrLeft.push_back(CWinText::Utf8(entry.path().filename().wstring()));
    }
    // A directory iterator gives its entries in no set order, so they are sorted before the
    // comparison; digits sort before "mine.keys".
    std::sort(astrLeft.begin(), astrLeft.end());
    EXPECT_EQ(astrLeft, (std::vector<std::string>{strRenamed, astrKept[0], astrKept[1], astrKept[2],
                                                  "mine.keys"}));

    // An empty value removes the variable from the environment. The default folder is then an
    // empty string, which Prepare has to refuse.
    ASSERT_EQ(_wputenv_s(L"APPDATA", L""), 0);
    EXPECT_EQ(CReplayShelf::DefaultDir(), "");
    EXPECT_FALSE(CReplayShelf::Prepare("", strError));
}
