/*
 * Runs CSceneSwitcher frame by frame and checks when scenes are made, drawn and destroyed. The
 * factory hands out scenes that write each step of their life to one shared log, and a scene's
 * draw carries out the requests a test has queued, so a change is asked for from inside a frame.
 * Log and queue outlive the scenes, so the fixture empties both before each test.
 */
#include "platform/loop/CSceneSwitcher.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_astrLog;

// A scene that logs its life and runs a per-frame script of requests.
struct CLogScene : CGameScene
{
    explicit CLogScene(int nId) : m_nId(nId) { g_astrLog.push_back("make " + std::to_string(nId)); }
    ~CLogScene() override { g_astrLog.push_back("destroy " + std::to_string(m_nId)); }
    void OnInit() override { g_astrLog.push_back("init " + std::to_string(m_nId)); }
    void OnDraw(CDIBDraw*) override
    {
        g_astrLog.push_back("draw " + std::to_string(m_nId));
        for (int n : s_anRequest)
        {
            // A negative entry quits and any other is a scene id; they run in the order listed.
            if (n < 0)
            {
                Quit();
            }
            else
            {
                m_lpSwitcher->SwitchTo(n);
            }
        }
        // Emptied so that each request runs once: after {2}, scene 2 draws in the same frame and
        // would ask for 2 again.
        s_anRequest.clear();
    }
    int m_nId;
    // Static, so a test can queue requests without a pointer to a scene that the switcher makes
    // and destroys.
    static inline std::vector<int> s_anRequest;
};

struct CLogFactory final : CSceneFactory
{
    CGameScene* MakeScene(int nId) override
    {
        return nId >= 0 && nId <= 3 ? new CLogScene(nId) : nullptr;
    }
};

struct SceneSwitcherTest : ::testing::Test
{
    void SetUp() override
    {
        g_astrLog.clear();
        CLogScene::s_anRequest.clear();
    }
};
} // namespace

TEST_F(SceneSwitcherTest, AChangeTakesEffectInTheSameFrame)
{
    CSceneSwitcher switcher(new CLogFactory);
    switcher.SwitchTo(0);
    EXPECT_FALSE(switcher.OnDraw(nullptr));
    CLogScene::s_anRequest = {2};
    EXPECT_FALSE(switcher.OnDraw(nullptr));
    EXPECT_EQ(switcher.GetCurrentId(), 2);
    // The old scene draws, goes, and only then is the new one made; it draws the same frame.
    EXPECT_EQ(g_astrLog, (std::vector<std::string>{"make 0", "init 0", "draw 0", "draw 0",
                                                   "destroy 0", "make 2", "init 2", "draw 2"}));
}

TEST_F(SceneSwitcherTest, TheLastRequestOfAFrameWins)
{
    CSceneSwitcher switcher(new CLogFactory);
    switcher.SwitchTo(0);
    switcher.OnDraw(nullptr);
    CLogScene::s_anRequest = {-1, 1, 3}; // quit, then two jumps
    EXPECT_FALSE(switcher.OnDraw(nullptr));
    EXPECT_EQ(switcher.GetCurrentId(), 3);
    CLogScene::s_anRequest = {1, -1}; // a jump, then quit
    EXPECT_TRUE(switcher.OnDraw(nullptr));
    // Neither "destroy 3" nor "make 1" follows, so the jump to 1 was dropped.
    EXPECT_EQ(g_astrLog.back(), "draw 3"); // quit ends without drawing again
}

TEST_F(SceneSwitcherTest, QuitLeavesTheSceneUntilTheSwitcherGoes)
{
    {
        CSceneSwitcher switcher(new CLogFactory);
        switcher.SwitchTo(1);
        switcher.OnDraw(nullptr);
        CLogScene::s_anRequest = {-1};
        EXPECT_TRUE(switcher.OnDraw(nullptr));
        EXPECT_EQ(g_astrLog.back(), "draw 1");
    }
    // Checked outside the inner block, once the switcher's destructor has run.
    EXPECT_EQ(g_astrLog.back(), "destroy 1");
}

TEST_F(SceneSwitcherTest, AnUnknownIdLeavesNoScene)
{
    CSceneSwitcher switcher(new CLogFactory);
    switcher.SwitchTo(0);
    switcher.OnDraw(nullptr);
    CLogScene::s_anRequest = {7};
    EXPECT_FALSE(switcher.OnDraw(nullptr));
    EXPECT_EQ(switcher.GetCurrentId(), CSceneSwitcher::kNone);
    EXPECT_EQ(switcher.GetCurrentScene(), nullptr);
}
