#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "tests/CFakeHost.h"
#include "tests/CTestActions.h"

#include <gtest/gtest.h>

namespace
{
using enum CKeys::EScan;

struct KeyMapTest : ::testing::Test
{
    CTestActions actions;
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
    Frame({{kF3, true}});
    EXPECT_FALSE(keys.IsKeyDown(16));
    keys.MapKey(CKeys::kVKeyF3, lpKeyboard, kF3);
    EXPECT_TRUE(keys.IsKeyDown(16));
    keys.UnmapKey(CKeys::kVKeyF3, lpKeyboard, kF3);
    EXPECT_FALSE(keys.IsKeyDown(16));
}

TEST_F(KeyMapTest, DefaultMapping)
{
    // The game's actions' default keys, and the loop's own pause keys.
    const struct
    {
        int nVKey;
        int nScan;
    } aCase[] = {
        {CKeys::kVKeyEsc, kEsc},      {CKeys::kVKeyUp, kUp},        {CKeys::kVKeyUp, kKeypad8},
        {CKeys::kVKeyDown, kDown},    {CKeys::kVKeyDown, kKeypad2}, {CKeys::kVKeyLeft, kLeft},
        {CKeys::kVKeyLeft, kKeypad4}, {CKeys::kVKeyRight, kRight},  {CKeys::kVKeyRight, kKeypad6},
        {CKeys::kVKeySpace, kSpace},  {CKeys::kVKeyF2, kF2},        {CKeys::kVKeyPause, kP},
        {CKeys::kVKeyPause, kPause},
    };
    for (const auto& c : aCase)
    {
        host.m_abKey.fill(false);
        keys.Refresh();
        host.m_abKey[static_cast<size_t>(c.nScan)] = true;
        keys.Refresh();
        EXPECT_TRUE(keys.IsKeyPushed(c.nVKey)) << "virtual key " << c.nVKey << " scan " << c.nScan;
    }
}

TEST_F(KeyMapTest, MapDefaultsUndoesEveryChange)
{
    keys.MapKey(CKeys::kVKeyUp, keys.GetDevice(0), 0x11); // W
    keys.UnmapDevice(CKeys::kVKeyDown, keys.GetDevice(0));
    keys.MapDefaults();
    Frame({{0x11, true}, {kDown, true}});
    EXPECT_FALSE(keys.IsKeyDown(CKeys::kVKeyUp));
    EXPECT_TRUE(keys.IsKeyDown(CKeys::kVKeyDown));
}

TEST(KeyMapWithoutActions, MapsOnlyTheLoopsOwnKeys)
{
    CFakeHost host;
    CKeyMap keys{&host};
    host.m_abKey[kUp] = host.m_abKey[kEsc] = host.m_abKey[kP] = true;
    keys.Refresh();
    EXPECT_FALSE(keys.IsKeyDown(CKeys::kVKeyUp));
    EXPECT_FALSE(keys.IsKeyDown(CKeys::kVKeyEsc));
    EXPECT_TRUE(keys.IsKeyDown(CKeys::kVKeyPause));
}

#include "platform/host/sdl/CSdlHost.h"

#include "platform/input/CKeyScript.h"

#include <SDL.h>
#include <set>
#include <string>

TEST(KeyVocabulary, EveryHostMapsEveryGameKeyAlike)
{
    // Each game key by what each host calls it: SDL's own enum, the page's KeyboardEvent.code
    // (what the browser host reads) and the key scripts' name all reach one set-1 code.
    const struct
    {
        const char* lpScript;
        int nSdl;
        const char* lpBrowser;
        int nScan;
    } aCase[] = {
        {"Esc", SDL_SCANCODE_ESCAPE, "Escape", kEsc},
        {"Up", SDL_SCANCODE_UP, "ArrowUp", kUp},
        {"Down", SDL_SCANCODE_DOWN, "ArrowDown", kDown},
        {"Left", SDL_SCANCODE_LEFT, "ArrowLeft", kLeft},
        {"Right", SDL_SCANCODE_RIGHT, "ArrowRight", kRight},
        {"Space", SDL_SCANCODE_SPACE, "Space", kSpace},
        {"Enter", SDL_SCANCODE_RETURN, "Enter", kEnter},
        {"F2", SDL_SCANCODE_F2, "F2", kF2},
        {"F3", SDL_SCANCODE_F3, "F3", kF3},
        {"KP2", SDL_SCANCODE_KP_2, "Numpad2", kKeypad2},
        {"KP4", SDL_SCANCODE_KP_4, "Numpad4", kKeypad4},
        {"KP6", SDL_SCANCODE_KP_6, "Numpad6", kKeypad6},
        {"KP8", SDL_SCANCODE_KP_8, "Numpad8", kKeypad8},
        {"KPEnter", SDL_SCANCODE_KP_ENTER, "NumpadEnter", kKeypadEnter},
        {"P", SDL_SCANCODE_P, "KeyP", kP},
        {"Pause", SDL_SCANCODE_PAUSE, "Pause", kPause},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CSdlHost::ToScanCode(c.nSdl), c.nScan) << c.lpScript;
        EXPECT_EQ(CKeys::FromBrowserCode(c.lpBrowser), c.nScan) << c.lpScript;
        EXPECT_EQ(CKeyScript::ScanCodeOf(c.lpScript), c.nScan) << c.lpScript;
    }
    // No other key is the game's: a new one needs its row above.
    size_t nGame = 0;
    for (const CKeyInfo& key : CKeys::Table())
    {
        nGame += key.bGame ? 1 : 0;
    }
    EXPECT_EQ(nGame, std::size(aCase));
    // The display keys the SDL host handles itself.
    const struct
    {
        int nSdl;
        int nScan;
    } aDisplay[] = {
        {SDL_SCANCODE_F11, kF11},
        {SDL_SCANCODE_MINUS, kMinus},
        {SDL_SCANCODE_EQUALS, kEquals},
        {SDL_SCANCODE_KP_PLUS, kKeypadPlus},
        {SDL_SCANCODE_KP_MINUS, kKeypadMinus},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : aDisplay)
    {
        EXPECT_EQ(CSdlHost::ToScanCode(c.nSdl), c.nScan) << c.nSdl;
    }
    // Page keys that are not the game's stay the browser's.
    for (const char* lpCode : {"F11", "KeyA", "Tab", ""})
    {
        EXPECT_EQ(CKeys::FromBrowserCode(lpCode), 0) << lpCode;
    }
    // Until the player binds one: every key of the table has its page code.
    for (const CKeyInfo& key : CKeys::Table())
    {
        ASSERT_TRUE(key.lpBrowser) << key.lpName;
        EXPECT_EQ(CKeys::FromAnyBrowserCode(key.lpBrowser), key.nScan) << key.lpName;
    }
    EXPECT_EQ(CKeys::FromAnyBrowserCode("KeyA"), 0x1E);
    EXPECT_EQ(CKeys::FromAnyBrowserCode("Keya"), 0);
    // Scripts press any key of the table by its name, as the player's bindings name it, in
    // either case; nothing else.
    for (const CKeyInfo& key : CKeys::Table())
    {
        EXPECT_EQ(CKeyScript::ScanCodeOf(key.lpName), key.nScan) << key.lpName;
    }
    EXPECT_EQ(CKeyScript::ScanCodeOf("tab"), 0x0F);
    EXPECT_EQ(CKeyScript::ScanCodeOf("Tabb"), 0);
    EXPECT_EQ(CKeyScript::ScanCodeOf(""), 0);
}

TEST(KeyVocabulary, TableRowsAreRealAndDistinct)
{
    // The SDL column is plain numbers, so the input library needs no SDL: each must be a key
    // SDL knows, and no set-1 code or host code may stand for two keys.
    std::set<int> anScan, anSdl;
    std::set<std::string> astrName, astrBrowser;
    for (const CKeyInfo& key : CKeys::Table())
    {
        EXPECT_TRUE(key.nScan > 0 && key.nScan < 256) << key.lpName;
        EXPECT_TRUE(key.nSdl > SDL_SCANCODE_UNKNOWN && key.nSdl < SDL_NUM_SCANCODES) << key.lpName;
        EXPECT_STRNE(SDL_GetScancodeName(static_cast<SDL_Scancode>(key.nSdl)), "") << key.lpName;
        EXPECT_TRUE(anScan.insert(key.nScan).second) << key.lpName;
        EXPECT_TRUE(anSdl.insert(key.nSdl).second) << key.lpName;
        EXPECT_TRUE(astrName.insert(key.lpName).second) << key.lpName;
        EXPECT_TRUE(!key.lpBrowser || astrBrowser.insert(key.lpBrowser).second) << key.lpName;
        EXPECT_TRUE(!key.bGame || key.lpBrowser) << key.lpName;
        EXPECT_EQ(CKeys::Find(key.nScan), &key);
        EXPECT_EQ(CSdlHost::ToScanCode(key.nSdl), key.nScan) << key.lpName;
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
    CTestActions actions;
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
    host.m_abKey[kLeft] = true;
    Frame();
    Frame();
    EXPECT_FALSE(keys.IsKeyPushed(3));
    host.m_Pad.abButton[CPadState::kLeft] = true;
    Frame();
    EXPECT_TRUE(keys.IsKeyPushed(3));
    // Either one held keeps the direction down.
    host.m_abKey[kLeft] = false;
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

TEST_F(PadTest, TheDeadZoneIsRoundSoADiagonalCountsAsSoonAsAnAxis)
{
    // Stick positions over frames, and which of up (1) and right (4) are down after each.
    const struct
    {
        int nX;
        int nY;
        bool bUp;
        bool bRight;
    } aStep[] = {
        {5700, -5700, false, false}, // 8061 from the centre: inside
        {5800, -5800, true, true},   // 8202: past a quarter, both at once
        {4400, -4400, true, true},   // 6223: resting near it
        {4300, -4300, false, false}, // 6081: let go
        {20000, -7000, false, true}, // 19 degrees off the axis: right alone
        {20000, -9000, true, true},  // 24 degrees: a diagonal
        {20000, -6000, true, true},  // 17 degrees: the diagonal holds
        {20000, -5000, false, true}, // 14 degrees: back to right alone
        {0, 0, false, false},
    };
    for (const auto& step : aStep)
    {
        host.m_Pad.nLeftX = step.nX;
        host.m_Pad.nLeftY = step.nY;
        Frame();
        EXPECT_EQ(keys.IsKeyDown(1), step.bUp) << step.nX << ", " << step.nY;
        EXPECT_EQ(keys.IsKeyDown(4), step.bRight) << step.nX << ", " << step.nY;
        EXPECT_FALSE(keys.IsKeyDown(2) || keys.IsKeyDown(3)) << step.nX << ", " << step.nY;
    }
}
