#include "platform/surface/CRandom.h"
#include "tests/flow/CPilot.h"
#include "tests/flow/CRunner.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

// Frames() index i is frame i + 1. CPilot::Tap(i, key) presses a key on frame index i.

namespace
{
// One game driven through the runner: the script grows as the test plays on.
struct CSession
{
    CRunner r;
    std::string strScript;

    void Run(int nFrames) { ASSERT_EQ(r.Run(nFrames, strScript), 0) << r.Stderr(); }
    // Runs on until the play scene starts at or after nFrom; its first frame index.
    int PlayStarts(int nFrom)
    {
        Run(nFrom + 200);
        return r.FirstFrameInScene(2, nFrom);
    }
    // Plays the stage that starts at nFirstPlay to a clear or a failure; the contact's index.
    int Contact(int nFirstPlay, CPilot::EGoal eGoal)
    {
        Run(nFirstPlay + 400);
        int c = CPilot::Plan(r, nFirstPlay, eGoal, strScript);
        EXPECT_GT(c, nFirstPlay) << "no plan found";
        Run(c + 3);
        EXPECT_EQ(r.Frames()[static_cast<size_t>(c)].at("result").get<int>(),
                  eGoal == CPilot::EGoal::Clear ? 2 : 1);
        return c;
    }
    const CJson& F(int i) const { return r.Frames().at(static_cast<size_t>(i)); }
    std::string Text(int i, size_t n = 0) const
    {
        const auto& a = F(i).at("texts");
        return n < a.size() ? a[n].at("text").get<std::string>() : std::string{};
    }
};

// The pixels of frame index nIndex: a run that stops there and dumps only that frame.
std::vector<uint32_t> Dump(CRunner& r, const std::string& strScript, int nIndex)
{
    const std::string strFrame = std::to_string(nIndex + 1);
    EXPECT_EQ(r.Run(nIndex + 1, strScript, "--dump dump --dump-every " + strFrame), 0);
    std::vector<uint32_t> adw;
    int w = 0, h = 0;
    char acName[64];
    std::snprintf(acName, sizeof acName, "/dump/frame-%05d.png", nIndex + 1);
    EXPECT_TRUE(ReadDumpPng(r.Dir() + acName, adw, w, h)) << acName;
    std::filesystem::remove(r.Dir() + acName);
    return adw;
}

struct CBox
{
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1, n = 0;
};

CBox Find(const std::vector<uint32_t>& adw, uint32_t dwColor)
{
    CBox box;
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            if (adw[static_cast<size_t>(y * 640 + x)] == dwColor)
            {
                box.l = std::min(box.l, x);
                box.r = std::max(box.r, x);
                box.t = std::min(box.t, y);
                box.b = std::max(box.b, y);
                ++box.n;
            }
        }
    }
    return box;
}
} // namespace

TEST(BannerFlow, TheBurstThenTheBannerTimeline)
{
    CSession s;
    s.strScript = CPilot::Tap(1, "F2") + CPilot::Tap(5, "F2");
    s.Run(200);
    // The burst is drawn from the F2 frame on for 37 frames; the 37th already shows the banner.
    const int s1 = s.r.FirstFrameInScene(1);
    EXPECT_EQ(s1, 1 + 36);
    auto BallX = [&](int i) { return (*s.r.Actors(s.F(i), "CBall").at(0)).at("x").get<int>(); };
    for (int i = 1; i < s1; ++i)
    {
        EXPECT_EQ(BallX(i), BallX(0)) << "the demonstration stands still during the burst";
    }
    EXPECT_EQ(s.F(s1).at("stage").get<int>(), 0);
    EXPECT_EQ(s.F(s1).at("life").get<int>(), 10);
    EXPECT_TRUE(s.F(s1).at("actors").empty());
    // 21 drop frames, 30 hold frames, one turning frame, then 60 spin-out frames.
    EXPECT_EQ(s.r.FirstFrameInScene(2), s1 + 112);
}

TEST(BannerFlow, TheHoldShowsCyanTextCentredByItsMeasuredWidth)
{
    for (const char* lpIni : {"", "[Info]\nPlayMaxStage=9\n"})
    {
        CSession s;
        if (*lpIni)
        {
            s.r.WriteFile("Starcatch.ini", lpIni);
        }
        s.strScript = CPilot::Tap(1, "F2");
        s.Run(200);
        const int s1 = s.r.FirstFrameInScene(1);
        ASSERT_EQ(s.r.FirstFrameInScene(2), s1 + 112) << lpIni;
        // Frame 13 of the banner: dropping, at y = 130. Frame 30: holding at y = 210.
        const bool bTen = *lpIni != 0;
        const int w = (bTen ? 29 : 28) * 16 + 3; // bold 30-pixel half-width letters, +3
        const auto adwHold = Dump(s.r, s.strScript, s1 + 29);
        const CBox cyan = Find(adwHold, 0x00FFFF);
        EXPECT_GE(cyan.l, (640 - w) / 2);
        EXPECT_LE(cyan.r, (640 - w) / 2 + w - 3);
        EXPECT_GE(cyan.t, 210);
        EXPECT_LE(cyan.b, 210 + 30);
        EXPECT_GT(cyan.n, 1500);
        const CBox grey = Find(adwHold, 0x808080);
        EXPECT_GT(grey.n, 100); // the shadow
        EXPECT_EQ(grey.r, cyan.r + 2);
        EXPECT_EQ(Find(Dump(s.r, s.strScript, s1 + 12), 0x00FFFF).t, cyan.t - 80);
    }
}

TEST(PlayFlow, TheFirstPlayFrame)
{
    CSession s;
    s.strScript = CPilot::Tap(1, "F2");
    const int p = s.PlayStarts(0);
    const CJson& f = s.F(p);
    EXPECT_EQ(f.at("result").get<int>(), 0);
    EXPECT_EQ(s.r.Actors(f, "CBackStar").size(), 50u);
    EXPECT_EQ(s.r.Actors(f, "CStar").size(), 4u);
    const CJson& player = *s.r.Actors(f, "CPlayer").at(0);
    EXPECT_EQ(player.at("x").get<int>(), 50);
    EXPECT_EQ(player.at("y").get<int>(), 50);
    // The burst seeded the generator with 0 and took 256 draws; the play scene's 50 stars take
    // the next 300, the ball two more. Everything has moved once in this first frame.
    CRandom::Seed(0);
    for (int i = 0; i < 256; ++i)
    {
        CRandom::Rand();
    }
    const auto aBack = s.r.Actors(f, "CBackStar");
    for (size_t i = 0; i < aBack.size(); ++i)
    {
        CRandom::Rand(); // colour
        const int x = CRandom::Rand() % 634, y = CRandom::Rand() % 474,
                  nSpeed = CRandom::Rand() % 8 + 2;
        CRandom::Rand(); // frame
        CRandom::Rand(); // wait
        if (y + nSpeed < 480)
        {
            EXPECT_EQ((*aBack[i]).at("x").get<int>(), x) << "star " << i;
            EXPECT_EQ((*aBack[i]).at("y").get<int>(), y + nSpeed) << "star " << i;
        }
    }
    const int vx = CRandom::Rand() % 2 ? 5 : -5, vy = CRandom::Rand() % 2 ? 5 : -5;
    const CJson& ball = *s.r.Actors(f, "CBall").at(0);
    EXPECT_EQ(ball.at("x").get<int>(), 500 + vx);
    EXPECT_EQ(ball.at("y").get<int>(), 100 + vy);
    // Stage 1's first star: angle 0 + 3 in its constructor, + 3 in this frame, around the
    // ball's new position (the stars come after the ball in the registry).
    const CJson& star = *s.r.Actors(f, "CStar").at(0);
    EXPECT_EQ(star.at("x").get<int>(),
              static_cast<int>(500 + vx + std::cos(6 * (3.14 / 180)) * 100));
    EXPECT_EQ(star.at("y").get<int>(),
              static_cast<int>(100 + vy + std::sin(6 * (3.14 / 180)) * 100));
    EXPECT_EQ(s.r.Actors(f, "CStatusLine").at(0)->at("layer").get<int>(), 3);
    EXPECT_EQ(s.Text(p), "STAGE1");
    EXPECT_EQ(f.at("texts")[0].at("x").get<int>(), 10);
    // Registry order: the star field, the player, the ball, the stars, the status line.
    const auto& a = f.at("actors");
    EXPECT_EQ(a[50].at("kind").get<std::string>(), "CPlayer");
    EXPECT_EQ(a[51].at("kind").get<std::string>(), "CBall");
    EXPECT_EQ(a[56].at("kind").get<std::string>(), "CStatusLine");
}

TEST(PlayFlow, ClearThenSpaceUnlocksAndStartsTheNextStage)
{
    CSession s;
    s.strScript = CPilot::Tap(1, "F2") + CPilot::Tap(155, "Space"); // Space while playing: nothing
    const int p = s.PlayStarts(0);
    const int c = s.Contact(p, CPilot::EGoal::Clear);
    s.Run(c + 3);
    EXPECT_EQ(s.Text(c + 1, 0),
              "STAGE CLEAR SPACEKEY TO NEXT STAGE"); // the message was registered first
    EXPECT_EQ(s.F(c + 1).at("texts")[0].at("y").get<int>(), 200);
    EXPECT_EQ(s.Text(c + 1, 1), "STAGE1");
    // Frozen: nothing moves under the message.
    EXPECT_EQ(s.F(c + 2).at("actors")[51].at("x").get<int>(),
              s.F(c).at("actors")[51].at("x").get<int>());
    EXPECT_EQ(s.F(c + 2).at("crc").get<std::string>(), s.F(c + 1).at("crc").get<std::string>());
    s.strScript += CPilot::Tap(c + 3, "Space");
    s.Run(c + 5);
    EXPECT_EQ(s.F(c + 3).at("scene").get<int>(), 1);
    EXPECT_EQ(s.F(c + 3).at("stage").get<int>(), 1);
    EXPECT_EQ(s.r.ReadFile("Starcatch.ini"), "[Info]\nPlayMaxStage=1\n");
}

TEST(PlayFlow, ClearThenEscUnlocksNothing)
{
    CSession s;
    s.strScript = CPilot::Tap(1, "F2");
    const int c = s.Contact(s.PlayStarts(0), CPilot::EGoal::Clear);
    s.strScript += CPilot::Tap(c + 3, "Esc");
    s.Run(c + 10);
    EXPECT_EQ(s.F(c + 3).at("scene").get<int>(), 0);
    EXPECT_EQ(s.F(c + 3).at("select").get<int>(), 0);
    EXPECT_EQ(s.F(c + 9).at("scene").get<int>(), 0); // the held key does not quit the title
    EXPECT_EQ(s.r.ReadFile("Starcatch.ini"), "[Info]\nPlayMaxStage=0\n");
}

TEST(PlayFlow, EscAndSpaceTogetherOnAMessage)
{
    CSession s;
    s.r.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=0\n");
    s.strScript = CPilot::Tap(1, "F2");
    const int c = s.Contact(s.PlayStarts(0), CPilot::EGoal::Fail);
    s.Run(c + 2);
    EXPECT_EQ(s.Text(c + 1, 0), "STAGE FAILED SPACEKEY TO RETRY");
    s.strScript += CPilot::Tap(c + 3, "Esc") + CPilot::Tap(c + 3, "Space");
    s.Run(c + 5);
    EXPECT_EQ(s.F(c + 3).at("scene").get<int>(), 1); // the later request wins
    EXPECT_EQ(s.F(c + 3).at("life").get<int>(), 9);
    EXPECT_EQ(s.F(c + 3).at("stage").get<int>(), 0);
}

TEST(PlayFlow, TenFailuresThenTheFadeAndTheEnding)
{
    CSession s;
    s.strScript = CPilot::Tap(1, "F2");
    int nFrom = 0;
    std::vector<std::pair<int, int>> aTry; // first play frame and contact of each try
    for (int nLife = 10; nLife >= 1; --nLife)
    {
        s.Run(nFrom + 600);
        const int p = s.r.FirstFrameInScene(2, nFrom);
        ASSERT_GE(p, 0);
        const int c = CPilot::Plan(s.r, p, CPilot::EGoal::Fail, s.strScript);
        ASSERT_GT(c, p);
        s.strScript += CPilot::Tap(c + 2, "Space");
        aTry.emplace_back(p, c);
        nFrom = c + 2;
    }
    s.Run(nFrom + 200);
    for (size_t k = 0; k < aTry.size(); ++k)
    {
        const auto [p, c] = aTry[k];
        EXPECT_EQ(s.F(p).at("life").get<int>(), 10 - static_cast<int>(k));
        EXPECT_EQ(s.F(c).at("result").get<int>(), 1);
        EXPECT_EQ(s.Text(c + 1, 0), "STAGE FAILED SPACEKEY TO RETRY");
        EXPECT_EQ(s.F(c + 2).at("scene").get<int>(), 1);
        EXPECT_EQ(s.F(c + 2).at("stage").get<int>(), 0);
    }
    const int p = s.r.FirstFrameInScene(2, nFrom);
    EXPECT_EQ(s.F(p).at("life").get<int>(), 0); // the last try
    s.Run(p + 400);
    const int c = CPilot::Plan(s.r, p, CPilot::EGoal::Fail, s.strScript);
    ASSERT_GT(c, p);
    s.Run(c + 80);
    // No message: the fade starts in the next frame and lasts 61 frames.
    EXPECT_EQ(s.F(c + 1).at("result").get<int>(), 3);
    EXPECT_EQ(s.F(c + 1).at("life").get<int>(), -1);
    EXPECT_EQ(s.F(c + 1).at("texts").size(), 1u);
    EXPECT_EQ(s.r.FirstFrameInScene(3, c), c + 61);
    EXPECT_EQ(s.F(c + 60).at("scene").get<int>(), 2);
    // From the 24th fade frame the field is black; only the stage number is drawn over it.
    auto Lit = [&](int i)
    {
        auto adw = Dump(s.r, s.strScript, i);
        int n = 0;
        for (int y = 0; y < 480; ++y)
        {
            for (int x = 0; x < 640; ++x)
            {
                n += adw[static_cast<size_t>(y * 640 + x)] != 0 && !(x < 100 && y < 40);
            }
        }
        return n;
    };
    EXPECT_GT(Lit(c + 1), 1000);
    EXPECT_EQ(Lit(c + 24), 0);
    EXPECT_EQ(Lit(c + 60), 0);
    const CBox yellow = Find(Dump(s.r, s.strScript, c + 61), 0xFFFF00);
    EXPECT_LT(yellow.r - yellow.l, 200) << "GAME OVER";
}
