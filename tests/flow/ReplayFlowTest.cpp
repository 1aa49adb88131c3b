/*
 * Checks that a game recorded with --record replays to the same trace, frame for frame, and that a
 * recording the game cannot replay is refused with a reason. A test runs a key script through a
 * CRunner, then reads that run's frames, error text and files. The next run replaces the frames,
 * so a trace to be compared later is copied first. Tests that need the frame where a stage starts
 * make a probing run to find it, then place their keys or their plan from there.
 */
#include "tests/flow/CPilot.h"
#include "tests/flow/CRunner.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
const std::string kHeader = std::string("starcatch-replay ") + STARCATCH_VERSION + "\n";

// Runs strScript recording it, then replays the recording with another progress file beside
// it: the same trace, and that file neither read nor written.
void RecordThenReplay(CRunner& r, int nFrames, const std::string& strScript)
{
    ASSERT_EQ(r.Run(nFrames, strScript, "--record rec.keys"), 0) << r.Stderr();
    // A copy, since the replay below overwrites the runner's frames.
    const std::vector<CJson> aRecorded = r.Frames();
    const std::string strRecording = r.ReadFile("rec.keys");
    ASSERT_EQ(strRecording.rfind(kHeader, 0), 0u) << strRecording.substr(0, 200);
    // The "end" line carries the number of frames traced, which may be below nFrames when the game
    // quits early.
    ASSERT_NE(strRecording.find("\nend " + std::to_string(aRecorded.size()) + "\n"),
              std::string::npos);
    // Stage 0 differs from the progress the callers start with, so a replay that read this file
    // would show another stage.
    r.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=0\n");
    // The recording goes in as the key script itself. Its frames stay in r for the caller's own
    // checks.
    ASSERT_EQ(r.Run(nFrames, strRecording), 0) << r.Stderr();
    EXPECT_EQ(r.Frames(), aRecorded);
    EXPECT_EQ(r.ReadFile("Starcatch.ini"), "[Info]\nPlayMaxStage=0\n");
}
} // namespace

TEST(ReplayFlow, ARecordingReplaysFromTheProgressItCarries)
{
    CRunner r;
    // Carried byte for byte (line ends and all). Stage 2 is chosen, then the game left with
    // Esc and the title with Esc.
    r.WriteFile("Starcatch.ini", "; mine\r\n[Info]\r\nPlayMaxStage=2\r\n");
    RecordThenReplay(r, 400,
                     CPilot::Tap(5, "Left") + CPilot::Tap(8, "F2") +
                         "170 Down down\n200 Down up\n" + CPilot::Tap(230, "Esc") +
                         CPilot::Tap(300, "Esc"));
    // Stages count from 0: the stored 2 is selected at first, and one Left makes it 1.
    EXPECT_EQ(r.Frames().at(200).at("stage").get<int>(), 1);
    EXPECT_TRUE(r.Frames().back().at("quit").get<bool>());
}

TEST(ReplayFlow, ARecordedClearOfTheLastStageReplaysToTheEnding)
{
    // The tenth stage, unlocked, cleared as the pilot plans it: the game's end.
    CRunner r;
    r.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=9\n");
    std::string strScript = CPilot::Tap(1, "F2");
    ASSERT_EQ(r.Run(400, strScript), 0);
    // The frame where play begins; the plan starts from it.
    const int p = r.FirstFrameInScene(2);
    ASSERT_EQ(r.Frames().at(static_cast<size_t>(p)).at("stage").get<int>(), 9);
    ASSERT_EQ(r.Run(p + 500, strScript), 0);
    const int c = CPilot::Plan(r, p, CPilot::EGoal::Clear, strScript);
    ASSERT_GT(c, p);
    // The 100 frames after the clear leave room for the ending, which begins 61 after it.
    RecordThenReplay(r, c + 100, strScript);
    EXPECT_EQ(r.FirstFrameInScene(3, c), c + 61);
}

TEST(ReplayFlow, ARecordingPlaysWithTheKeysItWasBoundTo)
{
    // Recorded where Back was Q: its Q leaves the stage as Esc does, whatever the default.
    CRunner r;
    const std::string strStart = CPilot::Tap(10, "F2");
    ASSERT_EQ(r.Run(100, strStart + CPilot::Tap(40, "Esc")), 0);
    const std::vector<CJson> aWithEsc = r.Frames();
    // Q is pressed on the same frame as Esc in the reference run, so the two traces can match
    // exactly.
    const std::string strBody = strStart + CPilot::Tap(40, "Q") + "end 100\n";
    ASSERT_EQ(r.Run(100, kHeader + "keys Back = Q\n" + strBody), 0) << r.Stderr();
    EXPECT_TRUE(r.Frames() == aWithEsc);
    ASSERT_EQ(r.Run(100, kHeader + strBody), 0) << r.Stderr();
    EXPECT_FALSE(r.Frames() == aWithEsc) << "unbound, Q is no key of the game's";
    // A bad line is the recording's, not the settings file's.
    ASSERT_EQ(r.Run(100, kHeader + "keys Back = Qq\n" + strBody), 0) << r.Stderr();
    EXPECT_NE(r.Stderr().find("the recording's keys lines: left out Back (no key \"Qq\")"),
              std::string::npos)
        << r.Stderr();
    EXPECT_EQ(r.Stderr().find("settings.ini"), std::string::npos) << r.Stderr();
}

namespace
{
// The player's y in frame n.
int PlayerY(const CRunner& r, int n)
{
    // Takes the first CPlayer among the frame's actors; -1 means the frame has none.
    for (const CJson& actor : r.Frames().at(static_cast<size_t>(n)).at("actors"))
    {
        if (actor.at("kind").get<std::string>() == "CPlayer")
        {
            return actor.at("y").get<int>();
        }
    }
    return -1;
}
} // namespace

TEST(ReplayFlow, AGamePlayedAcrossAChangeOfKeysReplaysExactly)
{
    // Up is bound to W during the stage, as the options screen binds it, then back to the
    // defaults: W steers only in between, and the recording replays every frame alike.
    CRunner r;
    const std::string strStart = CPilot::Tap(10, "F2");
    ASSERT_EQ(r.Run(200, strStart), 0);
    const int p = r.FirstFrameInScene(2);
    ASSERT_GT(p, 0);
    // Turns an offset from the stage's first frame into the absolute frame number a script line
    // needs.
    const auto At = [p](int n) { return std::to_string(p + n); };
    // W is held twice for ten frames: from +10 while bound to Up, and from +40 after the bare
    // "keys" line has restored the defaults.
    const std::string strScript = strStart + At(5) + " keys Up = W\n" + At(10) + " W down\n" +
                                  At(20) + " W up\n" + At(30) + " keys\n" + At(40) + " W down\n" +
                                  At(50) + " W up\n";
    RecordThenReplay(r, p + 60, strScript);
    // y shrinks upwards, so a smaller value means the player rose.
    EXPECT_LT(PlayerY(r, p + 19), PlayerY(r, p + 9));
    EXPECT_EQ(PlayerY(r, p + 49), PlayerY(r, p + 39));
    const std::string strRecording = r.ReadFile("rec.keys");
    EXPECT_NE(strRecording.find("\n" + At(5) + " keys Up = W\n"), std::string::npos)
        << strRecording;
    EXPECT_NE(strRecording.find("\n" + At(30) + " keys\n"), std::string::npos) << strRecording;
}

TEST(ReplayFlow, RecordingsTheGameCannotReplayAreRefusedWithTheirLine)
{
    // Comments and blank lines count in the reported line: with the header as 1 and "10 F2 down"
    // as 2, a blank 3 puts Jump on 4. The oversized case pads with '#' to exactly 9 MiB, the 7
    // being the length of "\nend 1\n". The longest game, 2592000 frames, is 24 hours at 30 frames
    // a second.
    const struct
    {
        std::string strText;
        std::string strError;
    } aCase[] = {
        {"# a comment first\nstarcatch-replay 0.9.0\nend 5\n",
         "line 2: recorded by Starcatch 0.9.0, but this is Starcatch " STARCATCH_VERSION
         ", which replays only its own recordings"},
        {kHeader + "ini W0luZm9dCg==\n10 F2 down\n12 F2 up\n",
         "line 4: the recording is cut short here"},
        {kHeader + "10 F2 down\n12 F2", "line 3: the recording is cut short here"},
        {kHeader + "10 F2 down\n\n11 Jump down\nend 20\n", "line 4: unknown key \"Jump\""},
        {kHeader + "10 F2 sideways\nend 20\n", "line 2: expected \"down\" or \"up\""},
        {kHeader + "10 F2 down\n# later\n30 F2 up\nend 20\n",
         "line 4: frame 30 is past the recording's end (20 frames)"},
        {kHeader + "10 F2 down\n21 keys Up = W\nend 20\n",
         "line 3: frame 21 is past the recording's end (20 frames)"},
        {kHeader + "10 F2 down\n\f 30 F2 up\nend 20\n",
         "line 3: frame 30 is past the recording's end (20 frames)"},
        {kHeader + "end 20\n5 F2 down\n", "line 3: nothing may follow the \"end\" line"},
        {kHeader + "end twenty\n", "line 2: expected \"end FRAMES\""},
        {kHeader + "end 999999999999999999\n",
         "line 2: \"end 999999999999999999\" is longer than a game can last (24 hours, 2592000 "
         "frames)"},
        {kHeader + std::string((9 << 20) - kHeader.size() - 7, '#') + "\nend 1\n",
         "the recording is 9437184 bytes, more than a recording can be (8 MiB)"},
        {kHeader + "ini @@@@\nend 1\n", "line 2: the starting Starcatch.ini is not in base64"},
        {kHeader + "1 F2 down\nini W0luZm9dCg==\nend 1\n",
         "line 3: the header's \"ini\" line comes after the first frame"},
    };
    for (const auto& c : aCase)
    {
        // A new runner for each case, so the empty trace checked below cannot be confused with an
        // earlier case's.
        CRunner r;
        EXPECT_EQ(r.Run(30, c.strText), 2) << c.strText.substr(0, 200);
        EXPECT_NE(r.Stderr().find("keys.txt: " + c.strError), std::string::npos)
            << c.strText.substr(0, 200) << "\n"
            << r.Stderr();
        // Refusal comes before the first frame, even when the bad line is far into the recording.
        EXPECT_TRUE(r.Frames().empty());
    }
}
