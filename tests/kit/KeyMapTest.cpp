#include "platform/input/CKeyMap.h"
#include "tests/CFakeHost.h"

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
    EXPECT_NE(keys.GetDevice(1), nullptr); // the gamepads
    EXPECT_EQ(keys.GetDevice(2), nullptr);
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

#include "platform/host/sdl/CSdlHost.h"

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

namespace
{
// A host whose one gamepad is set by hand.
struct CPadHost : CFakeHost
{
    CPadState m_Pad;
    void GetPadState(CPadState& state) override { state = m_Pad; }
};

struct PadTest : ::testing::Test
{
    CPadHost host;
    CKeyMap keys{&host};
    void Frame() { keys.Refresh(); }
};
} // namespace

TEST_F(PadTest, ButtonsPlayLikeTheKeyboard)
{
    const struct
    {
        int nButton;
        int nVKey;
    } aCase[] = {{CPadState::kUp, 1},    {CPadState::kDown, 2}, {CPadState::kLeft, 3},
                 {CPadState::kRight, 4}, {CPadState::kA, 5},    {CPadState::kStart, 15},
                 {CPadState::kBack, 0}};
    for (const auto& c : aCase)
    {
        host.m_Pad = CPadState{};
        Frame();
        host.m_Pad.abButton[static_cast<size_t>(c.nButton)] = true;
        Frame();
        EXPECT_TRUE(keys.IsKeyPushed(c.nVKey)) << "button " << c.nButton;
        EXPECT_TRUE(keys.IsKeyDown(c.nVKey)) << "button " << c.nButton;
        Frame();
        EXPECT_FALSE(keys.IsKeyPushed(c.nVKey)) << "button " << c.nButton;
    }
}

TEST_F(PadTest, TheStickHasADeadZoneAndHysteresis)
{
    // Left stick x over frames, and whether Right (virtual key 4) is down after each.
    const struct
    {
        int nX;
        bool bRight;
    } aStep[] = {
        {0, false},    {6000, false}, {8191, false}, // inside the dead zone
        {8192, true},  {7000, true},  {6144, true},  // past a quarter, then resting near it
        {6143, false}, {7000, false}, {8191, false}, // back under the release point
        {32767, true}, {0, false},
    };
    for (const auto& step : aStep)
    {
        host.m_Pad.nLeftX = step.nX;
        Frame();
        EXPECT_EQ(keys.IsKeyDown(4), step.bRight) << "x = " << step.nX;
        EXPECT_FALSE(keys.IsKeyDown(3)) << "x = " << step.nX;
    }
    // Up is y negative, as SDL reports it; the least value is a full push too.
    host.m_Pad.nLeftY = -32768;
    Frame();
    EXPECT_TRUE(keys.IsKeyPushed(1));
    EXPECT_FALSE(keys.IsKeyDown(2));
}

TEST_F(PadTest, KeysAndPadTogether)
{
    // The pad going down while the arrow is held is a new push, as a second key would be.
    host.m_abKey[0xCB] = true; // Left arrow
    Frame();
    Frame();
    EXPECT_FALSE(keys.IsKeyPushed(3));
    host.m_Pad.abButton[CPadState::kLeft] = true;
    Frame();
    EXPECT_TRUE(keys.IsKeyPushed(3));
    // Either one held keeps the direction down.
    host.m_abKey[0xCB] = false;
    Frame();
    EXPECT_TRUE(keys.IsKeyDown(3));
    host.m_Pad.abButton[CPadState::kLeft] = false;
    host.m_Pad.nLeftX = -20000;
    Frame();
    EXPECT_TRUE(keys.IsKeyDown(3));
    EXPECT_TRUE(keys.IsKeyPushed(3)) << "the stick is a physical key of its own";
    // Suppress silences the pad too.
    keys.Suppress();
    EXPECT_FALSE(keys.IsKeyDown(3));
}
