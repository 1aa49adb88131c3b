/*
 * Drives the actor registry through a logging actor whose moves, idles and destructor append to
 * one shared vector, so a test can compare the exact order of events. Killing and deleting are two
 * steps: Kill and KillUpTo only mark actors dead, and CollectDead deletes them. The registry is
 * static and outlives a test, so the fixture clears the log before each test and empties the
 * registry after it.
 */
#include "platform/actors/CActor.h"
#include "platform/actors/CActorArena.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_astrLog;

struct CLogActor : CActor
{
    explicit CLogActor(std::string strName, int nPriority = 0)
        : m_strName(std::move(strName)), m_nPriority(nPriority)
    {
    }
    ~CLogActor() override { g_astrLog.push_back("delete " + m_strName); }
    void OnMove() override
    {
        g_astrLog.push_back("move " + m_strName);
        if (m_lpVictim)
        {
            // Killing clears m_bAlive but leaves the object in the registry, so the pointer still
            // refers to an actor when the pass reaches it.
            m_lpVictim->Kill();
        }
    }
    void OnIdle() override { g_astrLog.push_back("idle " + m_strName); }
    int GetPriority() override { return m_nPriority; }
    std::string m_strName;
    int m_nPriority;
    CActor* m_lpVictim = nullptr;
};

struct ActorTest : ::testing::Test
{
    void SetUp() override { g_astrLog.clear(); }
    void TearDown() override
    {
        // 1000 lies above the highest priority used here, 101, so no actor survives into the next
        // test.
        CActor::KillUpTo(1000);
        CActor::CollectDead();
    }
};
} // namespace

TEST_F(ActorTest, AnEmptyRegistryDoesNothing)
{
    CActor::IdleAll();
    CActor::MoveAll();
    CActor::KillUpTo(100);
    CActor::CollectDead();
    EXPECT_TRUE(CActor::GetRegistry().empty());
}

TEST_F(ActorTest, AddressOrderIsCreationOrder)
{
    std::vector<CActor*> apMade;
    for (int i = 0; i < 70; ++i)
    {
        apMade.push_back(new CLogActor(std::to_string(i)));
    }
    std::vector<CActor*> apRegistry(CActor::GetRegistry().begin(), CActor::GetRegistry().end());
    EXPECT_EQ(apRegistry, apMade);
}

TEST_F(ActorTest, TheArenaStartsOverWhenTheRegistryEmpties)
{
    CActor* a = new CLogActor("a");
    new CLogActor("b");
    CActor::KillUpTo(100);
    CActor::CollectDead();
    EXPECT_EQ(CActorArena::GetUsed(), 0u);
    CActor* c = new CLogActor("c");
    EXPECT_EQ(c, a); // so the next scene replays to the same addresses
}

TEST_F(ActorTest, AnActorKilledBeforeThePassReachesItIsSkipped)
{
    auto* a = new CLogActor("a");
    auto* b = new CLogActor("b");
    auto* c = new CLogActor("c");
    // The first actor moves first, so its victim, created last, is dead before MoveAll gets there
    // and logs neither a move nor an idle.
    a->m_lpVictim = c;
    CActor::MoveAll();
    CActor::IdleAll();
    EXPECT_EQ(g_astrLog, (std::vector<std::string>{"move a", "move b", "idle a", "idle b"}));
    EXPECT_FALSE(c->m_bAlive);
    EXPECT_EQ(CActor::GetRegistry().size(), 3u); // only CollectDead deletes
    CActor::CollectDead();
    EXPECT_EQ(CActor::GetRegistry().size(), 2u);
    EXPECT_EQ(g_astrLog.back(), "delete c");
    (void)b;
}

TEST_F(ActorTest, KillUpToComparesPriorities)
{
    new CLogActor("low", -5);
    new CLogActor("zero", 0);
    new CLogActor("high", 101);
    // The limit is inclusive: -5 and 0 are both at most 0 and die, while 101 stays.
    CActor::KillUpTo(0);
    CActor::CollectDead();
    EXPECT_EQ(g_astrLog, (std::vector<std::string>{"delete low", "delete zero"}));
    EXPECT_EQ(CActor::GetRegistry().size(), 1u);
}

TEST_F(ActorTest, PositionsReadBack)
{
    auto* a = new CLogActor("a");
    // Starting from 1 shows that GetPos really writes the zeros.
    int x = 1, y = 1;
    a->GetPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    a->SetPos(-15, 430);
    a->GetPos(x, y);
    EXPECT_EQ(x, -15);
    EXPECT_EQ(y, 430);
    EXPECT_EQ(a->m_nLayer, 0);
    EXPECT_TRUE(a->m_bAlive);
}
