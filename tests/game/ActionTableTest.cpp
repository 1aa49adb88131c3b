/*
 * Checks the game's action table through the key map that uses it: first that each default key,
 * pad button and the stick reach the right virtual key, then that the rows are distinct and can be
 * rebound. Both tests call CActionTable::Install before they use the table. The first sets keys
 * and buttons in a fake host, and they take effect at the next CKeyMap::Refresh.
 */
#include "Starcatch/CActionTable.h"
#include "platform/input/CKeyBindings.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "tests/CFakeHost.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{
using enum CKeys::EScan;

// Adds a pad to the fake host: the test fills m_Pad, and the key map receives a copy of it through
// GetPadState.
struct CPadHost : CFakeHost
{
    CPadState m_Pad;
    void GetPadState(CPadState& state) override { state = m_Pad; }
};
} // namespace

TEST(ActionTable, TheDefaultsAreTheKeysAndButtonsTheGameAlwaysHad)
{
    CActionTable::Install();
    CPadHost host;
    CKeyMap keys{&host};
    const struct
    {
        int nVKey;
        int nKey;
        bool bPad;
    } aCase[] = {
        {CKeys::kVKeyEsc, kEsc, false},
        {CKeys::kVKeyUp, kUp, false},
        {CKeys::kVKeyUp, kKeypad8, false},
        {CKeys::kVKeyDown, kDown, false},
        {CKeys::kVKeyDown, kKeypad2, false},
        {CKeys::kVKeyLeft, kLeft, false},
        {CKeys::kVKeyLeft, kKeypad4, false},
        {CKeys::kVKeyRight, kRight, false},
        {CKeys::kVKeyRight, kKeypad6, false},
        {CKeys::kVKeySpace, kSpace, false},
        {CKeys::kVKeyF2, kF2, false},
        {CKeys::kVKeyEsc, CPadState::kBack, true},
        {CKeys::kVKeyUp, CPadState::kUp, true},
        {CKeys::kVKeyDown, CPadState::kDown, true},
        {CKeys::kVKeyLeft, CPadState::kLeft, true},
        {CKeys::kVKeyRight, CPadState::kRight, true},
        {CKeys::kVKeySpace, CPadState::kA, true},
        {CKeys::kVKeyF2, CPadState::kStart, true},
    };
    for (const auto& c : aCase)
    {
        // One Refresh with all released comes before the press, so that the next one sees a new
        // push even where neighbouring rows share a virtual key, as kUp and kKeypad8 do.
        host.m_abKey.fill(false);
        host.m_Pad = CPadState{};
        keys.Refresh();
        (c.bPad ? host.m_Pad.abButton[static_cast<size_t>(c.nKey)]
                : host.m_abKey[static_cast<size_t>(c.nKey)]) = true;
        keys.Refresh();
        EXPECT_TRUE(keys.IsKeyPushed(c.nVKey)) << c.nVKey << " " << c.nKey << " " << c.bPad;
        // No row leads to the pause key, so a push of it here would mean a stray binding.
        EXPECT_FALSE(keys.IsKeyPushed(CKeys::kVKeyPause)) << c.nKey;
    }
    // The stick steers as the D-pad does.
    host.m_Pad = CPadState{};
    // The lowest 16-bit value, the stick fully to the left. Keys and buttons are all released by
    // now, so the stick alone can set the virtual key.
    host.m_Pad.nLeftX = -32768;
    keys.Refresh();
    EXPECT_TRUE(keys.IsKeyDown(CKeys::kVKeyLeft));
}

TEST(ActionTable, EachActionIsOneOfItsOwnAndBindable)
{
    CActionTable::Install();
    std::set<std::string> astrName;
    std::set<int> anVKey;
    for (const CGameAction& action : CActionTable::Rows())
    {
        // insert reports false in second for a duplicate, which makes the set a uniqueness check.
        EXPECT_TRUE(astrName.insert(action.lpName).second) << action.lpName;
        EXPECT_TRUE(anVKey.insert(action.nVKey).second) << action.lpName;
        EXPECT_NE(action.nVKey, CKeys::kVKeyPause) << action.lpName;
        EXPECT_STRNE(action.lpHelp, "") << action.lpName;
        EXPECT_NE(CKeys::Find(action.anKey[0]), nullptr) << action.lpName;
        CKeyBindings bindings;
        std::string strWarning;
        // Parses a line such as "Up = W PadX", so each action's name has to be one that the
        // bindings accept.
        EXPECT_TRUE(bindings.Parse({std::string(action.lpName) + " = W PadX"}, strWarning))
            << action.lpName << ": " << strWarning;
    }
    EXPECT_EQ(astrName,
              (std::set<std::string>{"Up", "Down", "Left", "Right", "Start", "GoOn", "Back"}));
}
