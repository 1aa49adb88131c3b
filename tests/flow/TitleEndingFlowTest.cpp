#include "tests/flow/CPilot.h"
#include "tests/flow/CRunner.h"

#include <gtest/gtest.h>

namespace
{
std::string Tap(int i, const char* k)
{
    return CPilot::Tap(i, k);
}

int Count(const CRunner& r, int i, const char* lpKind)
{
    return static_cast<int>(r.Actors(r.Frames().at(static_cast<size_t>(i)), lpKind).size());
}

std::string SelectLine(const CRunner& r, int i)
{
    const auto& a = r.Frames().at(static_cast<size_t>(i)).at("texts");
    return a.size() > 3 ? a[3].at("text").get<std::string>() : std::string{};
}
} // namespace

TEST(TitleFlow, StageSelectionWithinTheStoredHighestStage)
{
    CRunner r;
    r.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=3\n");
    // The selection starts at the stored stage; Left three times to 0 and once more (stops),
    // then Right four times (stops at 3).
    std::string strKeys;
    for (int i = 0; i < 4; ++i)
    {
        strKeys += Tap(2 + 2 * i, "Left");
    }
    for (int i = 0; i < 4; ++i)
    {
        strKeys += Tap(12 + 2 * i, "Right");
    }
    ASSERT_EQ(r.Run(25, strKeys), 0) << r.Stderr();
    const int anExpected[] = {3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3};
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(r.Frames()[static_cast<size_t>(i)].at("select").get<int>(), anExpected[i])
            << "frame index " << i;
    }
    // Each change rebuilds the demonstration with the new stage's stars: 10 for stage 3 and
    // 2, 5 for stage 1, 4 for stage 0.
    EXPECT_EQ(Count(r, 0, "CStar"), 10);
    EXPECT_EQ(Count(r, 4, "CStar"), 5);
    EXPECT_EQ(Count(r, 6, "CStar"), 4);
    EXPECT_EQ(SelectLine(r, 0), "← → STAGE SELECT 4");
    EXPECT_EQ(SelectLine(r, 6), "← → STAGE SELECT 1");
    EXPECT_EQ(r.ReadFile("Starcatch.ini"), "[Info]\nPlayMaxStage=3\n");
}

TEST(TitleFlow, RightAndLeftTogetherAndEscLosingToARebuild)
{
    CRunner r;
    r.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=3\n");
    // From 3: Left to 2; then Right and Left together: both from 2, Left applied last: 1.
    // Then Esc with an effective Left: the rebuild replaces the quit.
    std::string strKeys =
        Tap(2, "Left") + Tap(4, "Right") + Tap(4, "Left") + Tap(6, "Esc") + Tap(6, "Left");
    ASSERT_EQ(r.Run(10, strKeys), 0);
    EXPECT_EQ(r.Frames()[2].at("select").get<int>(), 2);
    EXPECT_EQ(r.Frames()[4].at("select").get<int>(), 1);
    EXPECT_EQ(r.Frames()[6].at("select").get<int>(), 0);
    EXPECT_FALSE(r.Frames()[6].at("quit").get<bool>());
    EXPECT_EQ(r.Frames().size(), 10u);
}

TEST(TitleFlow, AFirstRunOffersNoSelectionAndF3DoesNothing)
{
    CRunner r;
    ASSERT_EQ(r.Run(8, Tap(2, "Right") + Tap(3, "F3") + Tap(4, "Enter") + Tap(5, "Left")), 0);
    for (const auto& f : r.Frames())
    {
        EXPECT_EQ(f.at("select").get<int>(), 0);
        EXPECT_EQ(f.at("texts").size(), 3u);
        EXPECT_EQ(f.at("scene").get<int>(), 0);
    }
    // Nothing was rebuilt: the ball kept moving from its first position.
    EXPECT_NE(r.Frames()[7].at("crc").get<std::string>(),
              r.Frames()[6].at("crc").get<std::string>());
}

TEST(TitleFlow, F2DuringTheBurstChangesNothingAndTheGameStartsAtTheSelection)
{
    CRunner r;
    r.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=2\n");
    ASSERT_EQ(r.Run(60, Tap(1, "F2") + Tap(10, "F2")), 0);
    EXPECT_EQ(r.FirstFrameInScene(1), 37);
    EXPECT_EQ(r.Frames()[37].at("stage").get<int>(), 2);
    EXPECT_EQ(r.Frames()[37].at("life").get<int>(), 10);
}

namespace
{
// Stage 10 cleared: the ending with its headline, credits and prompt.
struct EndingFlow : ::testing::Test
{
    CRunner r;
    std::string strScript;
    int nEnding = -1;

    void SetUp() override
    {
        r.WriteFile("Starcatch.ini", "[Info]\nPlayMaxStage=9\n");
        strScript = Tap(1, "F2");
        ASSERT_EQ(r.Run(400, strScript), 0);
        const int p = r.FirstFrameInScene(2);
        ASSERT_EQ(r.Frames()[static_cast<size_t>(p)].at("stage").get<int>(), 9);
        ASSERT_EQ(r.Actors(r.Frames()[static_cast<size_t>(p)], "CStar").size(), 15u);
        ASSERT_EQ(r.Run(p + 500, strScript), 0);
        const int c = CPilot::Plan(r, p, CPilot::EGoal::Clear, strScript);
        ASSERT_GT(c, p);
        ASSERT_EQ(r.Run(c + 62, strScript), 0);
        ASSERT_EQ(r.Frames()[static_cast<size_t>(c + 1)].at("result").get<int>(), 3);
        ASSERT_EQ(r.Frames()[static_cast<size_t>(c + 1)].at("stage").get<int>(), 10);
        nEnding = r.FirstFrameInScene(3, c);
        ASSERT_EQ(nEnding, c + 61);
    }
};
} // namespace

TEST_F(EndingFlow, CreditsRiseOneAfterAnotherThenThePromptShows)
{
    ASSERT_EQ(r.Run(nEnding + 520, strScript), 0);
    EXPECT_EQ(r.ReadFile("Starcatch.ini"),
              "[Info]\nPlayMaxStage=9\n"); // the last clear writes nothing
    // Line i is launched after the draws of ending frame 1 + 46 i, so it is registered from
    // that frame's trace on.
    // Each lives 218 frames in the registry, so the count just before each launch is:
    const int anLaunch[] = {1, 47, 93, 139, 185, 231};
    const int anBefore[] = {0, 1, 2, 3, 4, 4};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(Count(r, nEnding + anLaunch[i] - 2, "CFloatText"), anBefore[i])
            << "before line " << i;
        EXPECT_EQ(Count(r, nEnding + anLaunch[i] - 1, "CFloatText"), anBefore[i] + 1)
            << "line " << i;
    }
    EXPECT_EQ(Count(r, nEnding, "CFloatText"), 1);
    EXPECT_EQ(Count(r, nEnding, "CBackStar"), 50);
    // Never more than five at a time.
    int nMax = 0;
    for (int i = nEnding; i < nEnding + 471; ++i)
    {
        nMax = std::max(nMax, Count(r, i, "CFloatText"));
    }
    EXPECT_EQ(nMax, 5);
    const auto& before = r.Frames()[static_cast<size_t>(nEnding + 470)].at("texts");
    EXPECT_TRUE(before.empty());
    const auto& after = r.Frames()[static_cast<size_t>(nEnding + 471)].at("texts");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].at("text").get<std::string>(), "ESC RETURN TITLE");
    EXPECT_EQ(after[0].at("y").get<int>(), 200);
    // Congratulations!! is wider than GAME OVER.
    const std::string strFirst = std::to_string(nEnding + 1);
    ASSERT_EQ(r.Run(nEnding + 1, strScript, "--dump dump --dump-every " + strFirst), 0);
    std::vector<uint32_t> adw;
    int w, h;
    char acName[64];
    std::snprintf(acName, sizeof acName, "/dump/frame-%05d.png", nEnding + 1);
    ASSERT_TRUE(ReadDumpPng(r.Dir() + acName, adw, w, h));
    int l = 640, rr = -1;
    for (int y = 0; y < 200; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            if (adw[static_cast<size_t>(y * 640 + x)] == 0xFFFF00)
            {
                l = std::min(l, x);
                rr = std::max(rr, x);
            }
        }
    }
    EXPECT_GT(rr - l, 250);
}

TEST_F(EndingFlow, EscReturnsToTheTitleAtTheStoredStage)
{
    strScript += Tap(nEnding + 5, "Esc");
    ASSERT_EQ(r.Run(nEnding + 12, strScript), 0);
    const auto& f = r.Frames()[static_cast<size_t>(nEnding + 5)];
    EXPECT_EQ(f.at("scene").get<int>(), 0);
    EXPECT_EQ(f.at("select").get<int>(), 9);
    EXPECT_EQ(Count(r, nEnding + 5, "CFloatText"), 0);
    EXPECT_EQ(r.Frames().size(), static_cast<size_t>(nEnding + 12)); // the held Esc did not quit
}
