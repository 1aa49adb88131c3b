/*
 * Gives each test a fresh set of the globals that actors and scenes reach for: the current host,
 * g_lpApp and the random state. SetUp installs the host before it builds the app, and TearDown
 * takes things down in the opposite order.
 */
#pragma once

#include "Starcatch/CApp.h"
#include "platform/actors/CActor.h"
#include "platform/surface/CRandom.h"
#include "tests/CFakeHost.h"

#include <gtest/gtest.h>

// A CApp without a window, its pictures loaded from the source tree, and a fake host whose
// keys the test sets.
struct CGameFixture : ::testing::Test
{
    CFakeHost host;
    std::unique_ptr<CApp> lpApp;

    void SetUp() override
    {
        CHost::SetCurrent(&host);
        lpApp = std::make_unique<CApp>();
        lpApp->m_Screen.SetDisplayMode(false, 0, 0, 0);
        g_lpApp = lpApp.get();
        const std::string strData = std::string(STARCATCH_SOURCE_DIR) + "/data/";
        ASSERT_EQ(lpApp->m_BallSheet.Load(strData + "ball.bmp"), 0);
        ASSERT_EQ(lpApp->m_TitleImage.Load(strData + "title.bmp"), 0);
        ASSERT_EQ(lpApp->m_StarSheet.Load(strData + "star.bmp"), 0);
        CRandom::Seed(1);
    }
    void TearDown() override
    {
        // Actors go first, while the app and its pictures still exist, since they may point into
        // them.
        CActor::KillUpTo(100);
        CActor::CollectDead();
        g_lpApp = nullptr;
        lpApp.reset();
        CHost::SetCurrent(nullptr);
    }
    // Changes the listed keys, leaves the others as they were, and refreshes the key map once, so
    // all changes fall into one frame.
    void Keys(std::initializer_list<std::pair<int, bool>> changes)
    {
        for (auto [nKey, bDown] : changes)
        {
            host.m_abKey[static_cast<size_t>(nKey)] = bDown;
        }
        lpApp->m_KeyMap.Refresh();
    }
};
