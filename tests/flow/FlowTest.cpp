#include "tests/flow/CRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

// Frames() index i is frame i + 1.

namespace
{
// Two runs gave the same trace, frame for frame (a difference names its first frame).
void ExpectSameFrames(const CRunner& a, const CRunner& b)
{
    ASSERT_EQ(a.Frames().size(), b.Frames().size());
    for (size_t i = 0; i < a.Frames().size(); ++i)
    {
        ASSERT_EQ(a.Frames()[i], b.Frames()[i]) << "frame " << i + 1;
    }
}
} // namespace

TEST(ShellFlow, EscOnTheTitleEndsTheFrameUnpresented)
{
    CRunner r;
    ASSERT_EQ(r.Run(100, "3 Esc down\n"), 0) << r.Stderr();
    ASSERT_EQ(r.Frames().size(), 3u);
    EXPECT_TRUE(r.Frames()[1].at("presented").get<bool>());
    EXPECT_FALSE(r.Frames()[1].at("quit").get<bool>());
    EXPECT_NE(r.Frames()[1].at("crc").get<std::string>(), "");
    const CJson& last = r.Frames()[2];
    EXPECT_EQ(last.at("frame").get<int>(), 3);
    EXPECT_FALSE(last.at("presented").get<bool>());
    EXPECT_TRUE(last.at("quit").get<bool>());
    EXPECT_EQ(last.at("crc").get<std::string>(), "");
}

TEST(ShellFlow, CloseEndsAfterTheFrameInProgressWasPresented)
{
    CRunner r;
    ASSERT_EQ(r.Run(100, "# the window's close request\n\n5 close\n"), 0) << r.Stderr();
    ASSERT_EQ(r.Frames().size(), 4u);
    for (const auto& f : r.Frames())
    {
        EXPECT_TRUE(f.at("presented").get<bool>());
        EXPECT_FALSE(f.at("quit").get<bool>());
    }
}

TEST(ShellFlow, TheProgressFileIsReadAndRepairedBeforeTheFirstFrame)
{
    CRunner fresh;
    ASSERT_EQ(fresh.Run(1, ""), 0) << fresh.Stderr();
    EXPECT_EQ(fresh.ReadFile("Starcatch.ini"), "[Info]\nPlayMaxStage=0\n");
    EXPECT_EQ(fresh.Frames()[0].at("select").get<int>(), 0);
    EXPECT_EQ(fresh.Frames()[0].at("texts").size(), 3u); // no stage selection line

    CRunner stored;
    stored.WriteFile("Starcatch.ini", "[Info]\r\nPlayMaxStage=3\r\n");
    ASSERT_EQ(stored.Run(1, ""), 0);
    EXPECT_EQ(stored.Frames()[0].at("select").get<int>(),
              3); // the title's first frame already sees it
    ASSERT_EQ(stored.Frames()[0].at("texts").size(), 4u);
    EXPECT_EQ(stored.Frames()[0].at("texts")[3].at("text").get<std::string>(),
              "← → STAGE SELECT 4");
    EXPECT_EQ(stored.ReadFile("Starcatch.ini"), "[Info]\r\nPlayMaxStage=3\r\n");

    CRunner high;
    high.WriteFile("Starcatch.ini", "[Other]\nKeep=me\n[Info]\nPlayMaxStage=12\n");
    ASSERT_EQ(high.Run(1, ""), 0);
    EXPECT_EQ(high.Frames()[0].at("select").get<int>(), 9);
    EXPECT_EQ(high.ReadFile("Starcatch.ini"), "[Other]\nKeep=me\n[Info]\nPlayMaxStage=9\n");

    CRunner negative;
    negative.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=-3\n");
    ASSERT_EQ(negative.Run(1, ""), 0);
    EXPECT_EQ(negative.Frames()[0].at("select").get<int>(), 0);
    EXPECT_EQ(negative.ReadFile("Starcatch.ini"), "[Info]\nPlayMaxStage=0\n");
}

TEST(ShellFlow, TheTraceListsTheTitleDemonstration)
{
    CRunner r;
    ASSERT_EQ(r.Run(2, ""), 0);
    const CJson& f = r.Frames()[0];
    EXPECT_EQ(f.at("scene").get<int>(), 0);
    EXPECT_EQ(r.Actors(f, "CBackStar").size(), 50u);
    ASSERT_EQ(r.Actors(f, "CBall").size(), 1u);
    EXPECT_EQ(r.Actors(f, "CStar").size(), 4u);
    // The first star of the field comes from the generator's first six draws: x 81, y 172,
    // speed 6 (it has moved once).
    EXPECT_EQ(f.at("actors")[0].at("x").get<int>(), 81);
    EXPECT_EQ(f.at("actors")[0].at("y").get<int>(), 178);
    EXPECT_EQ(f.at("actors")[0].at("layer").get<int>(), 1);
    EXPECT_EQ(f.at("texts")[0].at("text").get<std::string>(), "F2 GAME START");
}

TEST(ShellFlow, BadOptionsAndScriptLinesAreRefusedClearly)
{
    CRunner r;
    EXPECT_NE(r.Run(5, "1 Esc down\n2 Jump down\n"), 0);
    EXPECT_NE(r.Stderr().find("line 2"), std::string::npos) << r.Stderr();
    EXPECT_NE(r.Run(5, "0 Esc down\n"), 0);
    EXPECT_NE(r.Stderr().find("line 1"), std::string::npos);
    EXPECT_NE(r.Run(5, "x close\n"), 0);
    EXPECT_NE(r.Run(5, "3 Esc sideways\n"), 0);
    EXPECT_NE(r.Run(5, "", "--dump-every 0"), 0);
    EXPECT_NE(r.Run(5, "", "--bogus 1"), 0);
    EXPECT_NE(r.Stderr().find("unknown option --bogus"), std::string::npos);
}

TEST(ShellFlow, CommandLineMistakesAreNamedForWhatTheyAre)
{
    CRunner r;
    const struct
    {
        const char* lpName;
        std::string strKeys;
        std::string strExtra;
        std::string strMessage;
    } aCase[] = {
        {"an unknown option", "", "--bogus", "unknown option --bogus\n"},
        {"an empty key script name", "", "--keys ''",
         "option --keys needs a value, not an empty one\n"},
        {"a dump over a file", "", "--dump keys.txt",
         "cannot make dump directory keys.txt: something that is not a directory has that name\n"},
        {"a huge word in a key script", "1 " + std::string(size_t{1} << 20, 'x') + " down\n", "",
         "keys.txt: line 1: unknown key \"" + std::string(60, 'x') + "... (1048576 bytes)\""},
        {"a NUL in a key script", std::string("1 Esc do\0wn\n", 12), "",
         "keys.txt: line 1: expected \"down\" or \"up\", not \"do\\x00wn\"\n"},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(r.Run(5, c.strKeys, c.strExtra), 2) << c.lpName;
        EXPECT_EQ(r.Stderr().rfind("starcatch-headless: " + c.strMessage, 0), 0u)
            << c.lpName << ": " << r.Stderr().substr(0, 300);
        EXPECT_LT(r.Stderr().find('\n'), 400u) << c.lpName << ": one short line";
    }
    // A key script from a pipe.
    r.WriteFile("keys.txt", "3 Esc down\n");
    const std::string strCommand = "cd '" + r.Dir() +
                                   "' && cat keys.txt | '" STARCATCH_HEADLESS
                                   "' --frames 5 --keys /dev/stdin --trace trace.jsonl 2> err.txt";
    EXPECT_EQ(WEXITSTATUS(std::system(strCommand.c_str())), 0) << r.ReadFile("err.txt");
    EXPECT_NE(
        r.ReadFile("trace.jsonl").find("\"frame\":3,\"scene\":0,\"presented\":false,\"quit\":true"),
        std::string::npos)
        << r.ReadFile("trace.jsonl");
}

TEST(ShellFlow, MissingPicturesAreAnErrorNamingTheFile)
{
    CRunner r;
    std::filesystem::remove(r.Dir() + "/data");
    std::filesystem::create_directory(r.Dir() + "/data");
    // Beside the executable (the build tree) the real pictures would still be found, so
    // point the runner at a copy that has none.
    std::filesystem::copy_file(STARCATCH_HEADLESS, r.Dir() + "/runner");
    r.WriteFile("keys.txt", "");
    const std::string strCommand = "cd '" + r.Dir() + "' && ./runner --frames 3 2> err.txt";
    int nStatus = std::system(strCommand.c_str());
    EXPECT_NE(WEXITSTATUS(nStatus), 0);
    const std::string strErr = r.ReadFile("err.txt");
    // Named in full: the current directory's copy, and each place looked in.
    EXPECT_NE(strErr.find(r.Dir() + "/data/ball.bmp: not found"), std::string::npos) << strErr;
}

TEST(ShellFlow, ADeletedCurrentDirectoryPlaysAsAFirstRun)
{
    CRunner r;
    r.WriteFile("keys.txt", "");
    // The runner finds its pictures beside itself; the store has no directory to use.
    const std::string strCommand = "mkdir '" + r.Dir() + "/gone' && cd '" + r.Dir() +
                                   "/gone' && rmdir '" + r.Dir() +
                                   "/gone' && '" STARCATCH_HEADLESS "' --frames 3 --trace '" +
                                   r.Dir() + "/trace.jsonl' 2> '" + r.Dir() + "/err.txt'";
    int nStatus = std::system(strCommand.c_str());
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << r.ReadFile("err.txt");
    EXPECT_NE(r.ReadFile("trace.jsonl").find("\"frame\":3,\"scene\":0"), std::string::npos);
    EXPECT_EQ(r.ReadFile("err.txt"), "starcatch: progress is not saved: Starcatch.ini: no path "
                                     "(the current directory cannot be read)\n");
}

TEST(ShellFlow, AMissingFontIsAStartupErrorNamingThePackage)
{
    CRunner r;
    // A fontconfig setup that knows no fonts at all.
    r.WriteFile("fonts.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>" + r.Dir() +
                                  "/cache</cachedir></fontconfig>\n");
    r.WriteFile("keys.txt", "");
    const std::string strCommand = "cd '" + r.Dir() + "' && FONTCONFIG_FILE='" + r.Dir() +
                                   "/fonts.conf' '" STARCATCH_HEADLESS
                                   "' --frames 3 --trace trace.jsonl 2> err.txt";
    int nStatus = std::system(strCommand.c_str());
    EXPECT_NE(WEXITSTATUS(nStatus), 0);
    EXPECT_NE(r.ReadFile("err.txt").find("fonts-ipafont-gothic"), std::string::npos)
        << r.ReadFile("err.txt");
    EXPECT_EQ(r.ReadFile("trace.jsonl"), ""); // nothing was drawn
}

TEST(ShellFlow, TheSoftwareCentresScreenshotsAreFramesAsTheRunnerDumpsThem)
{
    struct CShot
    {
        const char* lpFile;
        const char* lpKeys;
        int nFrame;
    };
    // The title of a keyless run, and the first stage a while after F2.
    const CShot aShot[] = {{"title.png", "", 90}, {"play.png", "10 F2 down\n12 F2 up\n", 210}};
    for (const CShot& shot : aShot)
    {
        CRunner r;
        const std::string strFrame = std::to_string(shot.nFrame);
        ASSERT_EQ(r.Run(shot.nFrame, shot.lpKeys, "--dump shots --dump-every " + strFrame), 0)
            << r.Stderr();
        std::ifstream committed(std::string(STARCATCH_SOURCE_DIR "/packaging/screenshots/") +
                                    shot.lpFile,
                                std::ios::binary);
        std::stringstream ss;
        ss << committed.rdbuf();
        char szDump[32];
        std::snprintf(szDump, sizeof szDump, "shots/frame-%05d.png", shot.nFrame);
        EXPECT_TRUE(ss.str() == r.ReadFile(szDump))
            << "regenerate packaging/screenshots/" << shot.lpFile << " from frame " << strFrame
            << " of a run with the keys \"" << shot.lpKeys << "\"";
    }
}

TEST(ShellFlow, AGamepadPlaysExactlyLikeTheKeyboard)
{
    // The same game twice, by keys and then by the pad, and how the player must have moved
    // between two frames (the test would pass vacuously on a pad that does nothing).
    const struct
    {
        const char* lpName;
        std::string strKeys;
        std::string strPad;
        size_t nBefore, nAfter; // Frames() indexes
        int nDx, nDy;           // the signs of the move
    } aCase[] = {
        // F2, then left, up and a diagonal, by the pad's Start, D-pad and stick.
        {"D-pad and stick",
         "2 F2 down\n3 F2 up\n"
         "200 Left down\n240 Left up\n"
         "230 Up down\n280 Up up\n"
         "290 Right down\n290 Down down\n310 Right up\n310 Down up\n",
         "2 PadStart down\n3 PadStart up\n"
         "200 PadLeft down\n240 PadLeft up\n"
         "230 PadLeftY -20000\n280 PadLeftY -3000\n"
         "290 PadLeftX 32767\n290 PadLeftY 32767\n310 PadLeftX 0\n310 PadLeftY 0\n",
         199, 260, -1, -1},
        // A third of the way to a corner (8485 from the centre, each axis only 6000 of it)
        // is the stick's diagonal, as a quarter along one axis is that direction.
        {"a gentle diagonal",
         "2 F2 down\n3 F2 up\n200 Right down\n200 Up down\n"
         "260 Right up\n260 Up up\n",
         "2 F2 down\n3 F2 up\n200 PadLeftX 6000\n200 PadLeftY -6000\n"
         "260 PadLeftX 0\n260 PadLeftY 0\n",
         198, 250, 1, -1},
    };
    for (const auto& c : aCase)
    {
        SCOPED_TRACE(c.lpName);
        CRunner keys, pad;
        ASSERT_EQ(keys.Run(330, c.strKeys), 0) << keys.Stderr();
        ASSERT_EQ(pad.Run(330, c.strPad), 0) << pad.Stderr();
        ExpectSameFrames(keys, pad);
        const int nPlay = keys.FirstFrameInScene(2);
        ASSERT_GE(nPlay, 0);
        ASSERT_LT(static_cast<size_t>(nPlay), c.nBefore);
        const auto& before = *keys.Actors(keys.Frames()[c.nBefore], "CPlayer").at(0);
        const auto& after = *keys.Actors(keys.Frames()[c.nAfter], "CPlayer").at(0);
        const int nDx = after.at("x").get<int>() - before.at("x").get<int>();
        const int nDy = after.at("y").get<int>() - before.at("y").get<int>();
        EXPECT_EQ((nDx > 0) - (nDx < 0), c.nDx);
        EXPECT_EQ((nDy > 0) - (nDy < 0), c.nDy);
    }
}

TEST(ShellFlow, TheRunnerNeverPauses)
{
    // The pause keys and the pad's pause button change no frame of a replay.
    const std::string strKeys = "10 F2 down\n12 F2 up\n";
    const std::string strPauses = "30 P down\n31 P up\n90 Pause down\n95 Pause up\n"
                                  "150 PadY down\n151 PadY up\n";
    CRunner plain, paused;
    ASSERT_EQ(plain.Run(240, strKeys), 0) << plain.Stderr();
    ASSERT_EQ(paused.Run(240, strKeys + strPauses), 0) << paused.Stderr();
    ExpectSameFrames(plain, paused);
}

TEST(ShellFlow, TheRecordedRoadStillGivesEveryFrameItGave)
{
    // Frames recorded from a build checked pixel by pixel: any change a player would see
    // changes one of these. STARCATCH_UPDATE_ROAD=1 writes this build's frames instead, for a
    // change meant to alter the picture (CONTRIBUTING.md, Tests).
    const std::string strRoad = STARCATCH_SOURCE_DIR "/tests/golden/";
    std::ifstream keys(strRoad + "road.keys");
    ASSERT_TRUE(keys) << "the recorded road is missing: " << strRoad << "road.keys";
    std::stringstream ss;
    ss << keys.rdbuf();
    CRunner r;
    ASSERT_EQ(r.Run(700, ss.str()), 0) << r.Stderr();
    const char* lpUpdate = std::getenv("STARCATCH_UPDATE_ROAD");
    if (lpUpdate && std::string(lpUpdate) == "1")
    {
        std::ofstream out(strRoad + "road.crc", std::ios::binary);
        for (const CJson& frame : r.Frames())
        {
            out << frame.at("crc").get<std::string>() << "\n";
        }
        ASSERT_TRUE(out.flush()) << "cannot write " << strRoad << "road.crc";
        GTEST_SKIP() << "wrote " << strRoad << "road.crc from this build's frames";
    }
    std::ifstream crcs(strRoad + "road.crc");
    ASSERT_TRUE(crcs) << "the recorded road is missing: " << strRoad << "road.crc";
    std::vector<std::string> astrWant;
    for (std::string s; std::getline(crcs, s);)
    {
        astrWant.push_back(s);
    }
    ASSERT_EQ(r.Frames().size(), astrWant.size());
    for (size_t i = 0; i < astrWant.size(); ++i)
    {
        ASSERT_EQ(r.Frames()[i].at("crc").get<std::string>(), astrWant[i]) << "frame " << i + 1;
    }
}
