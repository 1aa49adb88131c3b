/*
 * Drives the game's actors and scenes frame by frame and compares positions, angles, brightness
 * and drawn pixels with exact numbers. Actors made with new enter CActor's registry; Kill marks
 * them, and CollectDead takes them out. The fixture seeds the random generator before each test,
 * so the expected values depend on the order in which actors are built and make their draws. Tests
 * of keys need a KeyMap.Refresh between setting the host's keys and moving the actor, while scene
 * tests go through CSceneSwitcher, one OnDraw per frame.
 */
#include "Starcatch/actors/CBackStar.h"
#include "Starcatch/actors/CBall.h"
#include "Starcatch/actors/CFloatText.h"
#include "Starcatch/actors/CPlayer.h"
#include "Starcatch/actors/CStar.h"
#include "Starcatch/actors/CStatusLine.h"
#include "Starcatch/actors/StageTables.h"
#include "platform/text/CFontFace.h"
#include "tests/game/CGameFixture.h"

#include <climits>
#include <string>
#include <vector>

namespace
{
// An actor that stays where it is put. It serves as the centre of an orbit or as a star's target,
// so the star's own arithmetic is the one thing that moves.
struct CPost : CGameActor
{
    explicit CPost(int x, int y) { SetPos(x, y); }
};

// Shared by all CDrawLog actors in order of drawing; a test clears it before use, since it
// outlives the fixture.
std::vector<std::string> g_astrDraw;

// Logs its name when drawn and can kill itself in the middle of the draw pass, which shows whether
// the pass copes with a change of the alive flag.
struct CDrawLog : CGameActor
{
    CDrawLog(std::string strName, int nLayer, bool bKillInDraw = false)
        : m_strName(std::move(strName)), m_bKillInDraw(bKillInDraw)
    {
        m_nLayer = nLayer;
    }
    void OnDraw() override
    {
        g_astrDraw.push_back(m_strName);
        if (m_bKillInDraw)
        {
            Kill();
        }
    }
    std::string m_strName;
    bool m_bKillInDraw;
};

using ActorsTest = CGameFixture;
} // namespace

TEST_F(ActorsTest, IsHitWithinFiftyPixelsOfTheCentres)
{
    // The limit is inclusive and measured along the straight line: 30, 40 gives 900 + 1600 = 2500,
    // exactly 50 squared, and hits; 30, 41 gives 2581 and misses. The pair -36, -36 gives 2592, a
    // miss although each axis is below 50.
    const struct
    {
        int dx, dy;
        bool bHit;
    } aCase[] = {{30, 40, true}, {30, 41, false},   {50, 0, true}, {51, 0, false},
                 {0, -50, true}, {-36, -36, false}, {0, 0, true}};
    for (const auto& c : aCase)
    {
        CPost* a = new CPost(100, 200);
        CPost* b = new CPost(100 + c.dx, 200 + c.dy);
        EXPECT_EQ(a->IsHit(b), c.bHit) << c.dx << "," << c.dy;
        EXPECT_EQ(b->IsHit(a), c.bHit) << "symmetric " << c.dx << "," << c.dy;
        a->Kill();
        b->Kill();
        // Removes both posts before the next case, so the registry does not grow.
        CActor::CollectDead();
    }
}

TEST_F(ActorsTest, DrawByLayerDrawsLayersInOrderAndIgnoresAliveFlags)
{
    g_astrDraw.clear();
    new CDrawLog("status", 3);
    new CDrawLog("field-a", 2, true);
    new CDrawLog("none", 0);
    new CDrawLog("back", 1);
    new CDrawLog("field-b", 2);
    new CDrawLog("beyond", 4);
    CGameActor::DrawByLayer();
    // Layers 1 to 3 are drawn, in that order whatever the order of creation; 0 and 4 are left out.
    // Within layer 2 the actor made first comes first.
    EXPECT_EQ(g_astrDraw, (std::vector<std::string>{"back", "field-a", "field-b", "status"}));
    // Killed in its draw: drawn that frame, gone after the next CollectDead.
    EXPECT_EQ(CActor::GetRegistry().size(), 6u);
    CActor::CollectDead();
    EXPECT_EQ(CActor::GetRegistry().size(), 5u);
}

TEST_F(ActorsTest, StageTables)
{
    // Stars per stage; the slots from this count up to kSlotCount are unused and have to hold
    // zeros.
    const int anCount[] = {4, 5, 10, 10, 10, 10, 15, 15, 15, 15};
    for (int s = 0; s < kStageCount; ++s)
    {
        EXPECT_EQ(g_anStarCount[s], anCount[s]);
        for (int i = 0; i < kSlotCount; ++i)
        {
            // The tables are flat, with kSlotCount entries per stage: stage 4, slot 5 is entry 4 *
            // 15 + 5 = 65.
            const int n = s * kSlotCount + i;
            if (i >= anCount[s])
            {
                // The OR of the four values is 0 only if each of them is 0.
                EXPECT_EQ(g_anOrbitRadius[n] | g_anOrbitSpeed[n] | g_anOrbitDir[n] |
                              g_anOrbitAngle[n],
                          0);
                continue;
            }
            // Stage 0 spreads four stars 90 degrees apart, the others use rings of five, 72
            // degrees apart. Angles run on past a full turn: slot 7 holds 504, not 144.
            EXPECT_EQ(g_anOrbitAngle[n], (s == 0 ? 90 : 72) * i);
            // Slots 0 to 4 form the inner ring, 5 to 9 the middle one and 10 to 14 the outer one.
            // The middle radius alone varies with the stage.
            EXPECT_EQ(g_anOrbitRadius[n], i < 5    ? 100
                                          : i < 10 ? (s == 5   ? 210
                                                      : s >= 6 ? 180
                                                               : 200)
                                                   : 260);
        }
    }
    EXPECT_EQ(g_anOrbitDir[4 * 15 + 5], -1);
    EXPECT_EQ(g_anOrbitSpeed[8 * 15 + 0], 6);
    EXPECT_EQ(g_anOrbitDir[9 * 15 + 7], -1);
    // Equal to 3.14 / 180, slightly less than a true degree. The truncated positions in the orbit
    // tests depend on this exact value; a more precise pi could shift a star by a pixel.
    EXPECT_EQ(CStar::kDegree, 0.017444444444444446);
}

TEST_F(ActorsTest, StarOrbitsTruncateTowardZero)
{
    CPost* ball = new CPost(500, 100);
    CStar* s0 = new CStar(nullptr, ball, 0, 0);
    // The constructor already makes one step: slot 0 starts at angle 0 and stands at 3. From there
    // x is 500 + 99.86, cut to 599, and y is 100 + 5.23, cut to 105.
    EXPECT_EQ(s0->m_nAngle, 3);
    EXPECT_EQ(s0->m_nX, 599);
    EXPECT_EQ(s0->m_nY, 105);
    CStar* s45 = new CStar(nullptr, ball, 4, 5); // radius 200, direction -1: mirrored
    // The start angle is 72 * 5 = 360, and direction -1 steps it down to 357. The direction also
    // flips the offset: x is 500 - 199.7, cut to 300, and y is 100 + 11.1, cut to 111.
    EXPECT_EQ(s45->m_nAngle, 357);
    EXPECT_EQ(s45->m_nX, 300);
    EXPECT_EQ(s45->m_nY, 111);
    // Angle 90: 199.99997 truncates to 199.
    s0->m_nAngle = 87;
    s0->OnMove();
    EXPECT_EQ(s0->m_nX, 500);
    EXPECT_EQ(s0->m_nY, 199);
    // Angle 180 around x = -15: -114.99987 truncates toward zero, to -114.
    ball->SetPos(-15, 100);
    s0->m_nAngle = 177;
    s0->OnMove();
    // Rounding down would give -115 here. Truncation has to apply to the sum of centre and offset,
    // since cutting the offset alone to -99 would also give -114 but would break sums of mixed
    // sign elsewhere.
    EXPECT_EQ(s0->m_nX, -114);
}

TEST_F(ActorsTest, StarContactFailsTheStageOnlyWithATarget)
{
    CPost* ball = new CPost(500, 100);
    CPost* player = new CPost(599, 108); // where slot 0 is after its next step
    lpApp->m_nResult = 0;
    CStar* free = new CStar(nullptr, ball, 0, 0);
    free->OnMove();
    EXPECT_EQ(lpApp->m_nResult, 0);
    CStar* hunter = new CStar(player, ball, 0, 0);
    // The new star stands at (599, 105), 3 pixels from the player and well within reach, so the
    // result would already be 1 if construction tested for contact.
    EXPECT_EQ(lpApp->m_nResult, 0); // no contact test in the constructor
    hunter->OnMove();
    EXPECT_EQ(lpApp->m_nResult, 1);
}

TEST_F(ActorsTest, StarAngleWrapIsDefined)
{
    CPost* ball = new CPost(0, 0);
    CStar* s = new CStar(nullptr, ball, 8, 0); // speed 6
    s->m_nAngle = INT_MAX - 2;
    s->OnMove();
    // INT_MAX - 2 + 6 is four past INT_MAX. The first step past it is INT_MIN, so the fourth is
    // INT_MIN + 3; the addition has to wrap without signed overflow, which is undefined in C++.
    EXPECT_EQ(s->m_nAngle, INT_MIN + 3);
}

TEST_F(ActorsTest, BallBouncesAtItsLimits)
{
    // From a state of 1 the draws are 41, 18467 (odd, odd: +5 +5), then 6334, 26500 (even, even).
    CBall* ball = new CBall(nullptr);
    EXPECT_EQ(ball->m_nVX, 5);
    EXPECT_EQ(ball->m_nVY, 5);
    for (int i = 0; i < 18; ++i)
    {
        ball->OnMove();
    }
    // Eighteen steps of 5 lead from (500, 100) to (590, 190). The horizontal speed turns in the
    // same move that reaches the right limit.
    EXPECT_EQ(ball->m_nX, 590);
    EXPECT_EQ(ball->m_nY, 190);
    EXPECT_EQ(ball->m_nVX, -5);
    ball->OnMove();
    EXPECT_EQ(ball->m_nX, 585);
    EXPECT_EQ(ball->m_nY, 195);
    // Brings the total to 62 moves, so y is 100 + 62 * 5 = 410, the lower limit.
    for (int i = 19; i < 62; ++i)
    {
        ball->OnMove();
    }
    EXPECT_EQ(ball->m_nY, 410); // turns in the move that arrives
    EXPECT_EQ(ball->m_nVY, -5);
    ball->OnMove();
    EXPECT_EQ(ball->m_nY, 405);

    CBall* up = new CBall(nullptr);
    EXPECT_EQ(up->m_nVX, -5);
    EXPECT_EQ(up->m_nVY, -5);
    // Twenty-three steps of -5 lead from y = 100 to -15. The top limit differs from the lower one:
    // the ball turns one move after it arrives, and that move leaves y unchanged.
    for (int i = 0; i < 23; ++i)
    {
        up->OnMove();
    }
    EXPECT_EQ(up->m_nY, -15);
    EXPECT_EQ(up->m_nVY, -5); // arrives without turning...
    up->OnMove();
    EXPECT_EQ(up->m_nY, -15); // ...shows twice at the edge
    EXPECT_EQ(up->m_nVY, 5);
    up->OnMove();
    EXPECT_EQ(up->m_nY, -10);
}

TEST_F(ActorsTest, PlayerKeysAndLimits)
{
    using enum CKeys::EScan;
    CPlayer* p = new CPlayer;
    EXPECT_EQ(p->m_nX, 50);
    EXPECT_EQ(p->m_nY, 50);
    // Each row gives a start, the keys held and the expected end. A step is 8 pixels on each axis,
    // also on a diagonal, and is cut at the limits: 585 + 8 = 593 becomes 590, and -10 - 8 = -18
    // becomes -15. Opposite keys cancel out.
    const struct
    {
        int x, y;
        std::vector<int> anKey;
        int nx, ny;
    } aCase[] = {
        {585, 50, {kRight}, 590, 50},          {-10, 50, {kLeft}, -15, 50},
        {100, 100, {kUp, kDown}, 100, 100},    {100, 100, {kUp, kRight}, 108, 92},
        {100, 425, {kDown}, 100, 430},         {100, -10, {kUp}, 100, -15},
        {100, 100, {kLeft, kRight}, 100, 100},
    };
    for (const auto& c : aCase)
    {
        host.m_abKey.fill(false);
        for (int k : c.anKey)
        {
            host.m_abKey[static_cast<size_t>(k)] = true;
        }
        // The player reads the key map and not the host, so the keys set above count from this
        // call on.
        lpApp->m_KeyMap.Refresh();
        p->SetPos(c.x, c.y);
        p->OnMove();
        EXPECT_EQ(p->m_nX, c.nx) << c.x << "," << c.y;
        EXPECT_EQ(p->m_nY, c.ny) << c.x << "," << c.y;
    }
    lpApp->m_KeyMap.Suppress();
    p->OnMove();
    EXPECT_EQ(p->m_nX, 100);
}

TEST_F(ActorsTest, BackStarDrawsAndWraps)
{
    CBackStar* s = new CBackStar; // from the first six draws of a state of 1
    EXPECT_EQ(s->m_nColor, 4);
    // The second draw, 18467, gives the column: 18467 % 634 = 81.
    EXPECT_EQ(s->m_nPosX, 81);
    EXPECT_EQ(s->m_nPosY, 172);
    EXPECT_EQ(s->m_nSpeed, 6);
    EXPECT_EQ(s->m_nFrame, 1);
    EXPECT_EQ(s->m_nWait, 1);
    EXPECT_EQ(s->m_rcCell[5].left, 12);
    EXPECT_EQ(s->m_rcCell[5].bottom, 23);

    // 470 + 9 = 479 is the last row of the screen and does not wrap, so the column stays too.
    s->m_nPosY = 470;
    s->m_nSpeed = 9;
    s->OnMove();
    EXPECT_EQ(s->m_nPosY, 479);
    EXPECT_EQ(s->m_nPosX, 81);
    s->m_nPosY = 475;
    // Seeded again so that the draw for the new column is the first one, 41. The row wraps as 475
    // + 9 - 480 = 4, which keeps the overshoot.
    CRandom::Seed(1);
    s->OnMove();
    EXPECT_EQ(s->m_nPosY, 4);
    EXPECT_EQ(s->m_nPosX, 41 % 634);

    const struct
    {
        int nWait;
        std::vector<int> anFrame;
    } aCase[] = {{0, {1, 2, 3, 0, 1}}, {2, {0, 0, 1, 1, 1, 2}}};
    for (const auto& c : aCase)
    {
        s->m_nWait = c.nWait;
        s->m_nFrame = 0;
        // The counter is cleared along with the frame; a count left over from the previous case
        // would bring the first change too early.
        s->m_nCount = 0;
        for (int nExpected : c.anFrame)
        {
            s->OnMove();
            EXPECT_EQ(s->m_nFrame, nExpected) << "wait " << c.nWait;
        }
    }
}

TEST_F(ActorsTest, StatusLineShowsTheStageAndOneIconPerLife)
{
    if (!CFontFace::Get())
    {
        GTEST_SKIP() << CFontFace::GetError();
    }
    lpApp->m_nStage = 0;
    lpApp->m_nLife = 10;
    CStatusLine* line = new CStatusLine;
    lpApp->m_nLife = 3; // the line keeps its copy
    lpApp->m_Screen.Clear();
    CGameActor::DrawByLayer();
    EXPECT_EQ(line->m_Text.GetLayerText(), "STAGE1");
    EXPECT_EQ(line->m_Text.GetLayerX(), 10);
    EXPECT_EQ(line->m_Text.GetLayerY(), 10);
    const CDIB32& screen = *lpApp->m_Screen.GetSecondary();
    // Icon i is the ball scaled to 32 x 32: its pixel (16, 16) is the ball's (32, 32).
    for (int i = 0; i < 10; ++i)
    {
        // Icons are 32 pixels wide but start 30 apart, so neighbours overlap by two columns.
        // Column 17 lies clear of both overlaps, and at half size it maps to the ball's column 34.
        EXPECT_EQ(screen.GetPixel(300 + 30 * i + 17, 10 + 16), lpApp->m_BallSheet.GetPixel(34, 32))
            << i;
    }
    // The last icon starts at 570, so x = 600 is its column 30, the ball's column 60. At 603 it
    // has ended, and the cleared screen shows.
    EXPECT_EQ(screen.GetPixel(600, 26), lpApp->m_BallSheet.GetPixel(60, 32));
    EXPECT_EQ(screen.GetPixel(603, 26), 0u);
    line->Kill();
    CActor::CollectDead();

    // The old line has been collected by now; its ten icons would otherwise still be drawn over
    // the row that has to be empty.
    lpApp->m_nLife = 0;
    new CStatusLine;
    lpApp->m_Screen.Clear();
    CGameActor::DrawByLayer();
    for (int x = 300; x < 640; ++x)
    {
        ASSERT_EQ(screen.GetPixel(x, 26), 0u);
    }
}

TEST_F(ActorsTest, FloatTextRisesFadesAndKillsItself)
{
    if (!CFontFace::Get())
    {
        GTEST_SKIP() << CFontFace::GetError();
    }
    CFloatText* t = new CFloatText("Starcatch");
    std::vector<int> anFullY, anFadeBright;
    int nLastY = 0;
    // Plays one actor frame per turn, move then draw, until the text kills itself. Brightness is
    // taken between the two, the row after the draw.
    while (t->m_bAlive)
    {
        t->OnMove();
        const int nBright = t->m_nBright;
        t->OnDraw();
        (t->m_bFade ? anFadeBright : anFullY).push_back(t->m_bFade ? nBright : t->m_nTextY);
        nLastY = t->m_nTextY;
    }
    // The text rises 2 rows a frame: 90 frames lead from 480 to 300. It then dims by 2 a frame,
    // 253 down to 1 in 127 frames, and keeps rising meanwhile: 300 - 2 * 127 = 46.
    ASSERT_EQ(anFullY.size(), 90u);
    EXPECT_EQ(anFullY.front(), 478);
    EXPECT_EQ(anFullY.back(), 300);
    ASSERT_EQ(anFadeBright.size(), 127u);
    EXPECT_EQ(anFadeBright.front(), 253);
    EXPECT_EQ(anFadeBright.back(), 1);
    EXPECT_EQ(nLastY, 46);
    int w, h;
    // The text is dead but not yet collected, so its members can still be read.
    t->m_Text.GetFont()->GetSize(w, h);
    EXPECT_EQ(t->m_Text.GetWidth(), w);
}

#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/loop/CSceneSwitcher.h"
#include "platform/loop/CWarningBox.h"

TEST_F(ActorsTest, AStageOutsideTheTablesWarnsBuildsNoStarsAndReturnsToTheTitle)
{
    // The tables cover stages 0 to 9, so 12 would index past their end if the scene did not check
    // it.
    lpApp->m_nStage = 12;
    lpApp->m_nLife = 3;
    // The count may include warnings from earlier tests, so the difference is what gets compared.
    const int nWarnings = CWarningBox::GetCount();
    CSceneSwitcher switcher(new CSceneMaker(lpApp.get()));
    switcher.SwitchTo(CSceneMaker::kPlay);
    lpApp->m_KeyMap.Refresh();
    // The play scene's first frame warns and asks for the title; the title draws that frame.
    switcher.OnDraw(&lpApp->m_Screen);
    EXPECT_EQ(CWarningBox::GetCount(), nWarnings + 1);
    EXPECT_EQ(host.m_nMessages, 1);
    EXPECT_EQ(switcher.GetCurrentId(), CSceneMaker::kTitle);
    int nStars = 0;
    for (CActor* a : CActor::GetRegistry())
    {
        nStars += dynamic_cast<CStar*>(a) != nullptr;
    }
    EXPECT_EQ(nStars, g_anStarCount[lpApp->m_nSelectStage]); // the title's own, none of stage 12
}

#include "Starcatch/scenes/CEndingScene.h"

TEST_F(ActorsTest, TheEndingsTimelineOfAngleCreditsAndPulse)
{
    lpApp->m_nLife = -1;
    CSceneSwitcher switcher(new CSceneMaker(lpApp.get()));
    switcher.SwitchTo(CSceneMaker::kEnding);
    std::vector<int> anAngle, anBright, anLaunch;
    // Starts at a value no line has, so the first frame is recorded as a launch as well.
    int nLine = -1;
    for (int nFrame = 1; nFrame <= 1000; ++nFrame)
    {
        lpApp->m_KeyMap.Refresh();
        switcher.OnDraw(&lpApp->m_Screen);
        // Fetched anew each frame, after the switcher has drawn. The cast holds as long as the
        // ending stays the current scene.
        auto* e = static_cast<CEndingScene*>(switcher.GetCurrentScene());
        anAngle.push_back(e->m_nAngle);
        anBright.push_back(e->m_nBright);
        if (e->m_nLine != nLine)
        {
            nLine = e->m_nLine;
            anLaunch.push_back(nFrame);
        }
        if (nFrame == 471)
        {
            EXPECT_EQ(e->m_Prompt.GetLayerText(), "");
        }
        if (nFrame == 472)
        {
            EXPECT_EQ(e->m_Prompt.GetLayerText(), "ESC RETURN TITLE");
            EXPECT_EQ(e->m_Prompt.GetLayerY(), 200);
        }
    }
    // The headline turns by -4 a frame; 0 and 512 both show, so a turn takes 129 frames.
    EXPECT_EQ(anAngle[0], 508);
    EXPECT_EQ(anAngle[126], 4);
    EXPECT_EQ(anAngle[127], 0);
    EXPECT_EQ(anAngle[128], 512);
    EXPECT_EQ(anAngle[129], 508);
    // The credit lines start 46 frames apart.
    EXPECT_EQ(anLaunch, (std::vector<int>{1, 47, 93, 139, 185, 231}));
    // The pulse from frame 472: 254 down to 0, 0 twice, up to 255, 255 twice, down again.
    EXPECT_EQ(anBright[470], 255);
    EXPECT_EQ(anBright[471], 254);
    EXPECT_EQ(anBright[471 + 254], 0);
    EXPECT_EQ(anBright[471 + 255], 0);
    EXPECT_EQ(anBright[471 + 256], 1);
    EXPECT_EQ(anBright[471 + 255 + 255], 255);
    EXPECT_EQ(anBright[471 + 255 + 256], 255);
    EXPECT_EQ(anBright[471 + 255 + 257], 254);
}
