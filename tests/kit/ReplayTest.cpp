/*
 * Runs games through recording, replaying and shelving, with real files in temporary folders. A
 * key script feeds a headless host, a key map takes a snapshot of it at each refresh, and the
 * recorder set as the map's hook turns the snapshots into a file. That file is parsed again and,
 * in one test, played by a replay host over a fake window. The hook is static, so it is cleared
 * before the recorder goes away. The shelf tests cover names, folders and which old recordings are
 * removed.
 */
#include "platform/host/headless/CHeadlessHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/replay/CGameRecording.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayHost.h"
#include "platform/replay/CReplayRecorder.h"
#include "platform/replay/CReplayShelf.h"
#include "platform/store/CSettings.h"
#include "tests/CFakeHost.h"
#include "tests/CSmallDisk.h"
#include "tests/CTempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

namespace
{
// Directory iteration has no fixed order, so the names are sorted to compare equal to a literal
// list. Dot files are listed too, which is how a left-over temporary shows up in these checks.
std::vector<std::string> Names(const std::string& strDir)
{
    std::vector<std::string> a;
    for (const auto& e : std::filesystem::directory_iterator(strDir))
    {
        a.push_back(e.path().filename().string());
    }
    std::sort(a.begin(), a.end());
    return a;
}

// Runs nFrames of a key map on the headless host replaying strScript, recorded into strFile.
void Record(const std::string& strScript, int nFrames, const std::string& strDir,
            const std::string& strFile, const std::string* lpIni = nullptr)
{
    CKeyScript script;
    std::string strError;
    ASSERT_TRUE(script.Parse(strScript, strError)) << strError;
    CHeadlessHost host(script, static_cast<uint64_t>(nFrames));
    CKeyMap map(&host);
    CReplayRecorder recorder;
    ASSERT_TRUE(recorder.Start(strDir, lpIni, strError)) << strError;
    // The second line has no equals sign, and spaces at both ends and inside, so it comes back
    // equal only if bindings are stored character for character.
    recorder.SetKeyBindings({"Up=W", "  spaced  line "});
    // The hook holds the address of a local, so it is cleared below before the recorder goes out
    // of scope. No fatal check stands between the two calls, as an early return would leave the
    // hook dangling.
    CKeyMap::SetHook(&recorder);
    while (host.PumpEvents())
    {
        map.Refresh();
    }
    CKeyMap::SetHook(nullptr);
    ASSERT_TRUE(recorder.Finish(strFile, strError)) << strError;
}
} // namespace

TEST(Replay, TheRecordingHoldsThePhysicalKeysAndPadsAsTheSnapshotsHadThem)
{
    // Up and keypad 8 are one virtual key: both are kept, each with its own times, as are
    // keys that are not the game's, the pad's buttons and the stick's every position. Within
    // a frame, keys come in set-1 order, then the pad.
    const std::string strScript = "2 Up down\n3 KP8 down\n5 Up up\n6 KP8 up\n7 A down\n"
                                  "7 LAlt down\n8 PadA down\n8 PadLeftX -32768\n9 PadLeftX 7000\n"
                                  "9 PadLeftY 32767\n10 PadA up\n11 A up\n";
    CTempDir dir;
    std::string strIni;
    // All 256 byte values once, NUL and line breaks included: the ini must survive inside a header
    // made of text lines.
    for (int i = 0; i < 256; ++i)
    {
        strIni += static_cast<char>(i);
    }
    Record(strScript, 12, dir.Path(), dir.File("game.keys"), &strIni);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"game.keys"}); // no temporary left
    const std::string strText = dir.Read("game.keys");
    ASSERT_TRUE(CReplayFile::IsReplay(strText));
    CReplayFile replay;
    std::string strError;
    ASSERT_TRUE(replay.Parse(strText, strError)) << strError << "\n" << strText;
    EXPECT_EQ(replay.GetVersion(), CReplayFile::GameVersion());
    EXPECT_TRUE(replay.HasIni());
    EXPECT_EQ(replay.GetIni(), strIni);
    EXPECT_EQ(replay.GetKeyBindings(), (std::vector<std::string>{"Up=W", "  spaced  line "}));
    EXPECT_EQ(replay.GetFrameCount(), 12u);
    // The body is the script itself, and the last line says how long the game was.
    const size_t nBody = strText.find("\n2 Up down\n") + 1;
    // find gives npos on a miss, and npos + 1 wraps to 0, so 0 here means that the first event
    // line was not found. On a hit the + 1 steps over the line break before it.
    ASSERT_NE(nBody, 0u);
    EXPECT_EQ(strText.substr(nBody), strScript + "end 12\n");
    EXPECT_EQ(std::filesystem::status(dir.File("game.keys")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms(0644));
}

TEST(Replay, NoIniAndNoFrames)
{
    CTempDir dir;
    Record("", 0, dir.Path(), dir.File("none.keys"));
    CReplayFile replay;
    std::string strError;
    ASSERT_TRUE(replay.Parse(dir.Read("none.keys"), strError)) << strError;
    EXPECT_FALSE(replay.HasIni());
    EXPECT_EQ(replay.GetFrameCount(), 0u);
    EXPECT_TRUE(replay.GetScript().GetEvents().empty());
    EXPECT_FALSE(CReplayFile::IsReplay("# a key script\n10 F2 down\n"));
}

TEST(Replay, HeldFramesAreNotRecorded)
{
    CTempDir dir;
    CKeyScript script;
    std::string strError;
    ASSERT_TRUE(script.Parse("2 Up down\n4 Up up\n", strError));
    CHeadlessHost host(script, 6);
    CKeyMap map(&host);
    CReplayRecorder recorder;
    ASSERT_TRUE(recorder.Start(dir.Path(), nullptr, strError));
    CKeyMap::SetHook(&recorder);
    for (int nFrame = 1; host.PumpEvents(); ++nFrame)
    {
        // HoldHook comes before Refresh because it decides about the snapshot Refresh is about to
        // hand over. Host frames 1, 2, 5 and 6 become recorded frames 1 to 4. Up is let go at host
        // frame 4, inside the pause, so the change is first seen at 5 and written as frame 3.
        map.HoldHook(nFrame == 3 || nFrame == 4); // a pause
        map.Refresh();
    }
    CKeyMap::SetHook(nullptr);
    EXPECT_EQ(recorder.GetFrameCount(), 4u);
    ASSERT_TRUE(recorder.Finish(dir.File("r.keys"), strError));
    const std::string strText = dir.Read("r.keys");
    EXPECT_NE(strText.find("\n2 Up down\n3 Up up\nend 4\n"), std::string::npos) << strText;
}

TEST(Replay, AFrameThatNeverRanIsLeftOut)
{
    // The window closed, or the player quit, while the game stood still at frame N: the
    // window never ran frame N, so the recording ends before it, at a write or between two.
    for (const int nLast : {5, 31})
    {
        // With nLast 5 the script presses Left on frame 5, that snapshot is dropped, and the file
        // closes with end 4 and no Left line. With 31 it closes with end 30.
        CTempDir dir;
        CKeyScript script;
        std::string strError;
        const std::string strLast = std::to_string(nLast);
        ASSERT_TRUE(script.Parse("2 Up down\n" + strLast + " Left down\n", strError));
        CHeadlessHost host(script, static_cast<uint64_t>(nLast));
        CKeyMap map(&host);
        CReplayRecorder recorder;
        ASSERT_TRUE(recorder.Start(dir.Path(), nullptr, strError));
        CKeyMap::SetHook(&recorder);
        while (host.PumpEvents())
        {
            map.Refresh();
        }
        // The drop reaches the recorder through the hook, so it has to come before the hook is
        // cleared.
        map.DropLastSnapshot();
        map.DropLastSnapshot(); // only the last one can go
        CKeyMap::SetHook(nullptr);
        EXPECT_EQ(recorder.GetFrameCount(), static_cast<uint64_t>(nLast - 1));
        ASSERT_TRUE(recorder.Finish(dir.File("r.keys"), strError));
        const std::string strText = dir.Read("r.keys");
        EXPECT_NE(strText.find("\n2 Up down\nend " + std::to_string(nLast - 1) + "\n"),
                  std::string::npos)
            << strText;
    }
}

TEST(Replay, AChangeOfKeysIsRecordedAtItsFrameAndReplayedThere)
{
    // The script's own "keys" lines, the second frame's apart, stand for the options screen.
    CTempDir dir;
    CKeyScript script;
    std::string strError;
    // Text after "keys" and one space is kept as it is, so the second line's binding keeps its
    // outer spaces. A bare "keys", as on frame 5, sets an empty list.
    ASSERT_TRUE(script.Parse("3 keys Up=W\n3 A down\n3 keys  Down = S \n5 keys\n", strError));
    CHeadlessHost host(script, 6);
    CKeyMap map(&host);
    CReplayRecorder recorder;
    ASSERT_TRUE(recorder.Start(dir.Path(), nullptr, strError));
    CKeyMap::SetHook(&recorder);
    // Refresh stands in the loop's step so that it runs after the body: the bindings are noted
    // first, and the snapshot that follows belongs to the same frame.
    for (unsigned nVersion = 0; host.PumpEvents(); map.Refresh())
    {
        if (host.GetKeyBindingsVersion() != nVersion)
        {
            nVersion = host.GetKeyBindingsVersion();
            CKeyMap::NoteKeyBindings(host.GetKeyBindings());
        }
    }
    CKeyMap::SetHook(nullptr);
    ASSERT_TRUE(recorder.Finish(dir.File("r.keys"), strError));
    const std::string strText = dir.Read("r.keys");
    // Within a frame the bindings come before the keys: the script has A down between the two keys
    // lines of frame 3, and the recording puts it after both.
    EXPECT_NE(strText.find("\n3 keys Up=W\n3 keys  Down = S \n3 A down\n5 keys\nend 6\n"),
              std::string::npos)
        << strText;
    CReplayFile replay;
    ASSERT_TRUE(replay.Parse(strText, strError)) << strError;
    CFakeHost window;
    CReplayHost replayHost(window, replay.GetScript(), replay.GetFrameCount(), {"Back=Q"});
    // One row for each pump. Both keys lines of frame 3 count as one change, so the version goes
    // from 0 to 1 there. Frame 5 makes it 2 with an empty list, which does not fall back to
    // Back=Q.
    const struct
    {
        unsigned nVersion;
        std::vector<std::string> astrBinding;
    } aFrame[] = {
        {0, {"Back=Q"}}, {0, {"Back=Q"}}, {1, {"Up=W", " Down = S "}}, {1, {"Up=W", " Down = S "}},
        {2, {}},         {2, {}},
    };
    for (const auto& f : aFrame)
    {
        ASSERT_TRUE(replayHost.PumpEvents());
        EXPECT_EQ(replayHost.GetKeyBindingsVersion(), f.nVersion) << replayHost.GetFrame();
        EXPECT_EQ(replayHost.GetKeyBindings(), f.astrBinding) << replayHost.GetFrame();
    }
    EXPECT_FALSE(replayHost.PumpEvents());
}

TEST(Replay, AFolderThatTakesNoFileAndAFullDisk)
{
    CTempDir dir;
    std::string strError;
    CReplayRecorder recorder;
    // Start makes its temporary in the folder at once, so a missing folder shows here and not at
    // the game's end.
    EXPECT_FALSE(recorder.Start(dir.File("missing"), nullptr, strError));
    EXPECT_NE(strError.find(dir.File("missing")), std::string::npos) << strError;
    EXPECT_FALSE(recorder.IsRecording());
    // A folder given from the current one is named in full.
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the check.
    // canonical resolves symbolic links, as the system does when it reports the current folder.
    std::filesystem::current_path(dir.Path());
    EXPECT_FALSE(recorder.Start("missing", nullptr, strError));
    std::filesystem::current_path(before);
    EXPECT_NE(strError.find("cannot make a file in " +
                            std::filesystem::canonical(dir.Path()).string() + "/missing: "),
              std::string::npos)
        << strError;
    // The name is taken: nothing is replaced, and nothing is left behind.
    dir.Write("taken.keys", "mine");
    ASSERT_TRUE(recorder.Start(dir.Path(), nullptr, strError));
    EXPECT_FALSE(recorder.Finish(dir.File("taken.keys"), strError));
    EXPECT_EQ(dir.Read("taken.keys"), "mine");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken.keys"});

    OnSmallDisk(dir.Path(), 64,
                [&]
                {
                    CReplayRecorder full;
                    std::string strWhy;
                    // Start has to come before the disk is filled: the test is about a write that
                    // fails during the game, not about a temporary that cannot be made.
                    ASSERT_TRUE(full.Start(dir.Path(), nullptr, strWhy)) << strWhy;
                    FillDisk(dir.File("filler"));
                    testing::internal::CaptureStderr();
                    // One press: a second of frames tells it, long before the game's end.
                    CKeyboardState abKey{};
                    abKey[CKeys::kUp] = true;
                    for (int i = 0; i < 30; ++i)
                    {
                        full.OnSnapshot(abKey, CPadState{});
                    }
                    EXPECT_FALSE(full.IsRecording());
                    // Finish still returns false but leaves the reason empty, because the recorder
                    // has already printed it; a caller can thus tell that there is nothing more to
                    // say.
                    EXPECT_FALSE(full.Finish(dir.File("r.keys"), strWhy));
                    EXPECT_EQ(strWhy, "") << "said once, as it happened";
                    const std::string strErr = testing::internal::GetCapturedStderr();
                    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
                    EXPECT_NE(strErr.find("this game is not recorded: " + dir.Path() +
                                          ": No space left on device"),
                              std::string::npos)
                        << strErr;
                    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"filler"});
                });
}

TEST(Replay, TheHeaderIsWhatTheGameStartedFromAtItsFirstFrame)
{
    CTempDir dir;
    CReplayRecorder recorder;
    std::string strError, strIni = "[Info]\nPlayMaxStage=1\n";
    ASSERT_TRUE(recorder.Start(dir.Path(), &strIni, strError)) << strError;
    recorder.SetKeyBindings({"Up=W"});
    int nAsked = 0;
    // The source is asked at the first snapshot, not when it is set, and its answer replaces the
    // ini and bindings given before: PlayMaxStage=5 ends up in the file, not 1.
    recorder.SetStartSource(
        [&]
        {
            ++nAsked;
            return CReplayRecorder::CStart{true, "[Info]\nPlayMaxStage=5\n", {"Back = Q"}};
        });
    EXPECT_EQ(nAsked, 0);
    for (int i = 0; i < 3; ++i)
    {
        recorder.OnSnapshot(CKeyboardState{}, CPadState{});
    }
    EXPECT_EQ(nAsked, 1);
    ASSERT_TRUE(recorder.Finish(dir.File("r.keys"), strError)) << strError;
    CReplayFile replay;
    ASSERT_TRUE(replay.Parse(dir.Read("r.keys"), strError)) << strError;
    EXPECT_EQ(replay.GetIni(), "[Info]\nPlayMaxStage=5\n");
    EXPECT_EQ(replay.GetKeyBindings(), std::vector<std::string>{"Back = Q"});

    // Nothing read: no ini line at all.
    ASSERT_TRUE(recorder.Start(dir.Path(), &strIni, strError)) << strError;
    // An empty CStart drops even the ini passed to Start. With no bindings either, the header is
    // the version line alone, and one frame without a key adds nothing but the end line.
    recorder.SetStartSource([] { return CReplayRecorder::CStart{}; });
    recorder.OnSnapshot(CKeyboardState{}, CPadState{});
    ASSERT_TRUE(recorder.Finish(dir.File("s.keys"), strError)) << strError;
    EXPECT_EQ(dir.Read("s.keys"),
              std::string("starcatch-replay ") + CReplayFile::GameVersion() + "\nend 1\n");
}

TEST(Replay, AKilledGamesTemporaryGoesAtTheNextStartAndOneInUseStays)
{
    CTempDir dir;
    dir.Write(".recording.keys.AbC123", "left by a game killed a moment ago");
    CReplayRecorder running;
    std::string strError;
    ASSERT_TRUE(running.Start(dir.Path(), nullptr, strError)) << strError;
    EXPECT_EQ(Names(dir.Path()).size(), 1u) << "only the running game's own";
    // Both recorders live in one process, and the first one's temporary must still be seen as in
    // use. The first Start removed the stale file and made its own, giving 1; this one adds
    // another, giving 2.
    CReplayRecorder next;
    ASSERT_TRUE(next.Start(dir.Path(), nullptr, strError)) << strError;
    EXPECT_EQ(Names(dir.Path()).size(), 2u) << "the running game's is in use";
}

TEST(Replay, AGameBeyondWhatARecordingHoldsIsSaidOnceAndPlaysOn)
{
    CTempDir dir;
    CReplayRecorder recorder;
    std::string strError;
    // The ini alone is as long as a whole recording may be, so anything written around it is too
    // much. Start accepts it all the same; the limit shows once snapshots come in.
    const std::string strIni(CReplayFile::kMaxSize, ';');
    ASSERT_TRUE(recorder.Start(dir.Path(), &strIni, strError)) << strError;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 60; ++i)
    {
        recorder.OnSnapshot(CKeyboardState{}, CPadState{});
    }
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(strErr, "starcatch: this game is not recorded: " + dir.Path() +
                          ": the recording would be larger than a recording can be (8 MiB)\n");
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(Replay, EscOrThePadsBPressedAndLetGoEndsAReplayInTheWindow)
{
    // The player's own keys and pad over the replay: each frame's, from the first pump on.
    struct CPlayerHost : CFakeHost
    {
        // Each pair is half open: {3, 5} holds the button on pumps 3 and 4 and has it up on pump
        // 5. Pumps count from 1.
        std::vector<std::pair<int, int>> aEsc, aB; // down from pump, up from pump
        int nPumps = 0;
        bool PumpEvents() override
        {
            ++nPumps;
            const auto held = [&](const std::vector<std::pair<int, int>>& a)
            {
                return std::any_of(a.begin(), a.end(),
                                   [&](const std::pair<int, int>& p)
                                   { return nPumps >= p.first && nPumps < p.second; });
            };
            m_abKey[CKeys::kEsc] = held(aEsc);
            m_Pad.abButton[CPadState::kB] = held(aB);
            m_Pad.abButton[CPadState::kA] = nPumps > 1; // any other button does nothing
            m_abKey[CKeys::kSpace] = nPumps > 1;
            return true;
        }
        void GetPadState(CPadState& state) override { state = m_Pad; }
        CPadState m_Pad;
    };
    // {3, 5} ends at 5, the first pump with Esc up again. B held from 1 to 29 is still down when
    // the 20 frames run out, so the end comes at 21. With both, Esc is let go at 4, before B at 9.
    const struct
    {
        std::vector<std::pair<int, int>> aEsc, aB;
        int nEndsAt; // the pump that returns false
    } aCase[] = {
        {{}, {}, 21},            // the recording's end
        {{{3, 5}}, {}, 5},       // Esc let go
        {{}, {{3, 8}}, 8},       // B let go
        {{{1, 6}}, {}, 6},       // held since the start: only its release ends it
        {{}, {{1, 30}}, 21},     // never let go
        {{{2, 4}}, {{3, 9}}, 4}, // whichever comes first
    };
    CKeyScript script;
    for (const auto& c : aCase)
    {
        CPlayerHost host;
        host.aEsc = c.aEsc;
        host.aB = c.aB;
        CReplayHost replay(host, script, 20, {});
        // Starts at 1 and goes up after each successful pump, so after the loop it is the number
        // of the pump that returned false.
        int nPump = 1;
        while (replay.PumpEvents())
        {
            ++nPump;
        }
        EXPECT_EQ(nPump, c.nEndsAt) << c.aEsc.size() << " " << c.aB.size();
        EXPECT_FALSE(replay.PumpEvents());
    }
}

TEST(ReplayShelf, NamesAndKeeping)
{
    // The whole name has to match: date, time, what was played, an optional number such as -3,
    // then .keys. Anything before or after, such as best- or .txt, makes it the player's own file.
    const struct
    {
        const char* lpName;
        bool bOurs;
    } aName[] = {
        {"2026-12-18_2130_stage7-cleared.keys", true},
        {"2026-12-18_2130_stage10-failed-3.keys", true},
        {"2026-12-18_2130_stage1.keys", true},
        {"2026-12-18_2130_ending.keys", true},
        {"2026-12-18_2130_title.keys", true},
        {"2026-12-18_2130_stage7-cleared (copy).keys", false},
        {"best-2026-12-18_2130_stage7.keys", false},
        {"2026-12-18_2130_stage7.keys.txt", false},
        {".recording.keys.AbC123", false},
    };
    for (const auto& c : aName)
    {
        EXPECT_EQ(CReplayShelf::IsOurName(c.lpName), c.bOurs) << c.lpName;
    }

    CTempDir dir;
    const time_t nStart = 1797622200; // some evening, in local time
    const std::string strFirst = CReplayShelf::NameFor(dir.Path(), nStart, "stage7-cleared");
    EXPECT_TRUE(CReplayShelf::IsOurName(strFirst)) << strFirst;
    // The file has to exist for the second call to find the name taken and put -2 before the five
    // characters of .keys.
    dir.Write(strFirst, "");
    const std::string strSecond = CReplayShelf::NameFor(dir.Path(), nStart, "stage7-cleared");
    EXPECT_EQ(strSecond, strFirst.substr(0, strFirst.size() - 5) + "-2.keys");

    // Five of ours, oldest first, and the player's own: three kept, the player's untouched.
    std::filesystem::remove(dir.File(strFirst));
    std::vector<std::string> astrOurs;
    // The files are written within moments of each other, so their dates are set by hand, one
    // minute apart and in the order of their names.
    for (int i = 0; i < 5; ++i)
    {
        astrOurs.push_back("2026-12-1" + std::to_string(i) + "_2130_stage1.keys");
        dir.Write(astrOurs.back(), "starcatch-replay 1.0.0\nend 0\n");
        const struct utimbuf times
        {
            nStart + i * 60, nStart + i * 60
        };
        utime(dir.File(astrOurs.back()).c_str(), &times);
    }
    dir.Write("2026-12-09_2130_stage7-cleared (copy).keys", "renamed, and oldest of all");
    dir.Write("mine.keys", "moved in");
    // Three of the five are kept, the current game's astrOurs[4] among them: 0 and 1 go. The two
    // files with other names neither count nor go.
    CReplayShelf::Prune(dir.Path(), 3, astrOurs[4]);
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"2026-12-09_2130_stage7-cleared (copy).keys", astrOurs[2],
                                        astrOurs[3], astrOurs[4], "mine.keys"}));
}

TEST(ReplayShelf, PruningRemovesOnlyTheGamesOwnOlderRecordings)
{
    const time_t nNow = 1797622200;
    // The text matters as well as the name: the notes in the second case have a name of ours but
    // not this first line, so they stay even with Keep 1 and an older date.
    const std::string strRecording = "starcatch-replay 1.0.0\nend 0\n";
    const struct
    {
        const char* lpCase;
        int nKeep;
        // Each file: its name, its text, how many minutes after "now" it is dated.
        std::vector<std::tuple<std::string, std::string, int>> aFile;
        std::vector<std::string> astrLeft;
        const char* lpSaid; // on standard error, or nullptr for nothing
    } aCase[] = {
        {"a clock set back: three dated in the future, and the game's own now",
         3,
         {{"2030-01-01_0000_stage1.keys", strRecording, 600},
          {"2030-01-01_0001_stage2.keys", strRecording, 601},
          {"2030-01-01_0002_stage3.keys", strRecording, 602},
          {"2026-12-18_2130_stage1.keys", strRecording, 0}},
         {"2026-12-18_2130_stage1.keys", "2030-01-01_0000_stage1.keys",
          "2030-01-01_0001_stage2.keys", "2030-01-01_0002_stage3.keys"},
         "kept 1 more than Keep=3: they are dated after this game's recording"},
        {"the player's notes under a name of ours",
         1,
         {{"2020-01-01_0000_ending.keys", "my notes on the ending\n", -600},
          {"2026-12-18_2130_stage1.keys", strRecording, 0}},
         {"2020-01-01_0000_ending.keys", "2026-12-18_2130_stage1.keys"},
         nullptr},
        {"an older one of ours goes",
         1,
         {{"2026-12-18_2100_stage4.keys", strRecording, -30},
          {"2026-12-18_2130_stage1.keys", strRecording, 0}},
         {"2026-12-18_2130_stage1.keys"},
         nullptr},
    };
    for (const auto& c : aCase)
    {
        CTempDir dir;
        for (const auto& [strName, strText, nMinutes] : c.aFile)
        {
            dir.Write(strName, strText);
            const struct utimbuf times
            {
                nNow + nMinutes * 60, nNow + nMinutes * 60
            };
            utime(dir.File(strName).c_str(), &times);
        }
        testing::internal::CaptureStderr();
        // This game's recording is the file dated 0 minutes. In the first case the other three are
        // later, so none may be removed: 4 files against 3 allowed is 1 too many, which is said
        // instead.
        CReplayShelf::Prune(dir.Path(), c.nKeep, "2026-12-18_2130_stage1.keys");
        const std::string strErr = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Names(dir.Path()), c.astrLeft) << c.lpCase;
        if (c.lpSaid)
        {
            EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << c.lpCase << strErr;
            EXPECT_NE(strErr.find(c.lpSaid), std::string::npos) << c.lpCase << strErr;
        }
        else
        {
            EXPECT_EQ(strErr, "") << c.lpCase;
        }
    }
}

TEST(ReplayShelf, TheFolderIsMadeWithTheOnesAboveIt)
{
    CTempDir dir;
    const std::string strHome = dir.File("home");
    // The home folder starts out empty, so Prepare has to make .local, share, starcatch and
    // replays one inside the other.
    ASSERT_EQ(mkdir(strHome.c_str(), 0700), 0);
    setenv("HOME", strHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    const std::string strDir = CReplayShelf::DefaultDir();
    EXPECT_EQ(strDir, strHome + "/.local/share/starcatch/replays");
    std::string strError;
    ASSERT_TRUE(CReplayShelf::Prepare(strDir, strError)) << strError;
    EXPECT_TRUE(std::filesystem::is_directory(strDir));
    // HOME is still set here, which shows that XDG_DATA_HOME wins over it.
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    EXPECT_EQ(CReplayShelf::DefaultDir(), dir.File("data") + "/starcatch/replays");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(CReplayShelf::DefaultDir(), "");
    EXPECT_FALSE(CReplayShelf::Prepare("", strError));
}

// The options change how many are kept while the game runs: its end keeps and prunes by what
// they say then, and none kept drops the game being recorded.
TEST(GameRecording, RecordingsKeptAsTheSettingsSayAtTheGamesEnd)
{
    // Two old recordings and the new one make three. Keep=1 leaves only the new one and 20 leaves
    // all three. 0 discards the new one without touching the old ones, so it leaves more files
    // than 1 does.
    const struct
    {
        const char* lpKeep;
        size_t nLeft;
        bool bNewKept;
    } aCase[] = {{"1", 1, true}, {"0", 2, false}, {"20", 3, true}};
    for (const auto& c : aCase)
    {
        CTempDir dir;
        setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        const std::string strDir = CReplayShelf::DefaultDir();
        std::string strError;
        ASSERT_TRUE(CReplayShelf::Prepare(strDir, strError)) << strError;
        for (const char* lpOld : {"2026-12-10_2130_stage1.keys", "2026-12-11_2130_stage2.keys"})
        {
            const std::string strOld = strDir + "/" + lpOld;
            dir.Write(std::string("data/starcatch/replays/") + lpOld,
                      "starcatch-replay 1.0.0\nend 0\n");
            const struct utimbuf times
            {
                1797622200, 1797622200
            };
            utime(strOld.c_str(), &times);
        }
        CSettings settings;
        ASSERT_TRUE(settings.Load(dir.File("settings.ini"), strError)) << strError;
        settings.SetWritable(false);
        CFakeHost host;
        CGameRecording recording;
        recording.Start(host, settings, dir.File("Starcatch.ini"));
        // Changed after Start and before Finish: a Keep remembered from the start would fail here.
        ASSERT_TRUE(settings.Set("Replays", "Keep", c.lpKeep, strError)) << strError;
        recording.Finish(host, "stage3");
        const std::vector<std::string> astrLeft = Names(strDir);
        EXPECT_EQ(astrLeft.size(), c.nLeft) << "Keep=" << c.lpKeep;
        // The new name carries the time of the run, so it is found by its label; the old files are
        // stage1 and stage2 and cannot match.
        const bool bNewKept = std::any_of(astrLeft.begin(), astrLeft.end(),
                                          [](const std::string& s)
                                          { return s.find("_stage3") != std::string::npos; });
        EXPECT_EQ(bNewKept, c.bNewKept) << "Keep=" << c.lpKeep;
        unsetenv("XDG_DATA_HOME");
    }
}
