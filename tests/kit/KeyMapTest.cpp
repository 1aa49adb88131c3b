#include "CFakeHost.h"
#include "CKeyMap.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kUp = 0xC8, kKeypad8 = 0x48, kEsc = 0x01, kF2 = 0x3C;

struct KeyMapTest : ::testing::Test
{
    CFakeHost host;
    CKeyMap keys{&host};
    void Frame(std::initializer_list<std::pair<int, bool>> changes)
    {
        for (auto [nKey, bDown] : changes)
        {
            host.m_abKey[static_cast<size_t>(nKey)] = bDown;
        }
        keys.Refresh();
    }
};
} // namespace

TEST_F(KeyMapTest, PushIsAnEdgeAndDownIsALevel)
{
    Frame({{kEsc, true}});
    EXPECT_TRUE(keys.IsKeyPushed(0));
    EXPECT_TRUE(keys.IsKeyDown(0));
    Frame({});
    EXPECT_FALSE(keys.IsKeyPushed(0));
    EXPECT_TRUE(keys.IsKeyDown(0));
    Frame({{kEsc, false}});
    EXPECT_FALSE(keys.IsKeyDown(0));
}

TEST_F(KeyMapTest, ASecondPhysicalKeyGoingDownIsANewPush)
{
    Frame({{kUp, true}});
    Frame({});
    EXPECT_FALSE(keys.IsKeyPushed(1));
    Frame({{kKeypad8, true}}); // Up still held
    EXPECT_TRUE(keys.IsKeyPushed(1));
    EXPECT_TRUE(keys.IsKeyDown(1));
}

TEST_F(KeyMapTest, SuppressSilencesEveryTestUntilTheNextRefresh)
{
    Frame({{kEsc, true}, {kUp, true}});
    keys.Suppress();
    EXPECT_FALSE(keys.IsKeyPushed(0));
    EXPECT_FALSE(keys.IsKeyDown(1));
    Frame({});
    EXPECT_FALSE(keys.IsKeyPushed(0)); // the push happened in the suppressed frame
    EXPECT_TRUE(keys.IsKeyDown(1));
}

TEST_F(KeyMapTest, MappedKeysCanBeAddedAndRemoved)
{
    CKeyDevice* lpKeyboard = keys.GetDevice(0);
    ASSERT_NE(lpKeyboard, nullptr);
    EXPECT_EQ(keys.GetDevice(1), nullptr);
    Frame({{kF2, true}});
    EXPECT_FALSE(keys.IsKeyDown(15));
    keys.MapKey(15, lpKeyboard, kF2);
    EXPECT_TRUE(keys.IsKeyDown(15));
    keys.UnmapKey(15, lpKeyboard, kF2);
    EXPECT_FALSE(keys.IsKeyDown(15));
}

TEST_F(KeyMapTest, DefaultMapping)
{
    const struct
    {
        int nVKey;
        int nScan;
    } aCase[] = {{0, 0x01}, {1, 0xC8}, {1, 0x48}, {2, 0xD0}, {2, 0x50}, {3, 0xCB},
                 {3, 0x4B}, {4, 0xCD}, {4, 0x4D}, {5, 0x39}, {6, 0x1C}, {6, 0x9C}};
    for (const auto& c : aCase)
    {
        host.m_abKey.fill(false);
        keys.Refresh();
        host.m_abKey[static_cast<size_t>(c.nScan)] = true;
        keys.Refresh();
        EXPECT_TRUE(keys.IsKeyPushed(c.nVKey)) << "virtual key " << c.nVKey << " scan " << c.nScan;
    }
}

#include "host/CSdlHost.h"

#include <SDL_scancode.h>

TEST(SdlHost, ScanCodesOfTheGamesKeys)
{
    // The desktop keys the game maps, as set-1 codes with 0x80 for the extended keys.
    const struct
    {
        int nSdl;
        int nSet1;
    } aCase[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_KP_8, 0x48},
        {SDL_SCANCODE_KP_2, 0x50},   {SDL_SCANCODE_KP_4, 0x4B},   {SDL_SCANCODE_KP_6, 0x4D},
        {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_F2, 0x3C},     {SDL_SCANCODE_F3, 0x3D},     {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CSdlHost::ToScanCode(c.nSdl), c.nSet1) << c.nSdl;
    }
}
