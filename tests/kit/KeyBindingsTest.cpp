/*
 * Checks how lines such as "Up=W KP8" become key bindings and what they do to a CKeyMap.
 * CKeyBindings parses the lines, reports bad ones in a single warning and is then applied to the
 * map; the fixture presses one simulated key at a time and asks the map which virtual key it
 * pushes. ToLines is checked by parsing its output again. A last test covers
 * CIniText::SectionLines, which picks a section's lines out of an INI text.
 */
#include "platform/input/CKeyBindings.h"

#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/store/CIniText.h"
#include "tests/CFakeHost.h"
#include "tests/CTestActions.h"

#include <gtest/gtest.h>

namespace
{
using enum CKeys::EScan;

struct CPadHost : CFakeHost
{
    // Set by the tests and copied out whenever the map asks for the pad.
    CPadState m_Pad;
    void GetPadState(CPadState& state) override { state = m_Pad; }
};

// One physical key: a set-1 code, or a pad button or stick direction (bPad).
struct CKey
{
    int nKey;
    // Both devices number their keys with plain integers, so the number alone does not tell which
    // one is meant.
    bool bPad = false;
};

struct KeyBindingsTest : ::testing::Test
{
    CTestActions actions;
    CPadHost host;
    CKeyMap keys{&host};
    // Gives F2 a binding before any lines are applied, so that the tests can see Start replace it.
    KeyBindingsTest() { keys.MapKey(CKeys::kVKeyF2, keys.GetDevice(0), kF2); }

    // Whether pressing the one key alone pushes the virtual key.
    bool Pushes(CKey key, int nVKey)
    {
        // One Refresh with everything up comes first, so the second one sees a change from up to
        // down and nothing held for an earlier case is left over.
        host.m_abKey.fill(false);
        host.m_Pad = CPadState{};
        keys.Refresh();
        if (!key.bPad)
        {
            host.m_abKey[static_cast<size_t>(key.nKey)] = true;
        }
        else if (key.nKey < CPadState::kButtonCount)
        {
            host.m_Pad.abButton[static_cast<size_t>(key.nKey)] = true;
        }
        else if (key.nKey == CPadDevice::kStickUp)
        {
            // Up is the negative end of the axis. It is the one stick direction this helper can
            // press; with another, nothing is pressed.
            host.m_Pad.nLeftY = -32768;
        }
        keys.Refresh();
        return keys.IsKeyPushed(nVKey);
    }
    bool Apply(const std::vector<std::string>& astrLine, std::string& strWarning)
    {
        CKeyBindings bindings;
        const bool bOk = bindings.Parse(astrLine, strWarning);
        // Applied even when Parse returned false, because the good lines among bad ones still
        // count.
        bindings.Apply(keys);
        return bOk;
    }
};
} // namespace

TEST_F(KeyBindingsTest, ChosenKeysReplaceTheDefaultsOfTheirDeviceOnly)
{
    std::string strWarning;
    // Up and left name keyboard keys alone, so the pad keeps its defaults for them; Back names a
    // pad button alone, so Esc stays. Start and Right name both devices and lose the defaults of
    // both.
    ASSERT_TRUE(Apply({"Up = W, KP8", "left=a", "Start=S PadX", "GoOn = Enter", "Back=PadB",
                       "; a comment", "Right = D PadStickUp"},
                      strWarning))
        << strWarning;
    const struct
    {
        CKey key;
        int nVKey;
        bool bPushes;
    } aCase[] = {
        {{0x11}, CKeys::kVKeyUp, true},                 // W
        {{kKeypad8}, CKeys::kVKeyUp, true},             // named again
        {{kUp}, CKeys::kVKeyUp, false},                 // a default no longer named
        {{CPadState::kUp, true}, CKeys::kVKeyUp, true}, // the pad keeps its defaults
        {{CPadDevice::kStickUp, true}, CKeys::kVKeyUp, true},
        {{0x1E}, CKeys::kVKeyLeft, true}, // a, in small letters
        {{kLeft}, CKeys::kVKeyLeft, false},
        {{kKeypad4}, CKeys::kVKeyLeft, false},
        {{0x1F}, CKeys::kVKeyF2, true}, // S
        {{kF2}, CKeys::kVKeyF2, false},
        {{CPadState::kX, true}, CKeys::kVKeyF2, true},
        {{CPadState::kStart, true}, CKeys::kVKeyF2, false},
        {{kEnter}, CKeys::kVKeySpace, true},
        {{kSpace}, CKeys::kVKeySpace, false},
        {{CPadState::kA, true}, CKeys::kVKeySpace, true},
        {{kEsc}, CKeys::kVKeyEsc, true}, // the keyboard's defaults stay
        {{CPadState::kB, true}, CKeys::kVKeyEsc, true},
        {{CPadState::kBack, true}, CKeys::kVKeyEsc, false},
        {{CPadDevice::kStickUp, true}, CKeys::kVKeyRight, true},
        {{CPadState::kRight, true}, CKeys::kVKeyRight, false},
        {{kDown}, CKeys::kVKeyDown, true}, // not named: as it was
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(Pushes(c.key, c.nVKey), c.bPushes)
            << "key " << c.key.nKey << (c.key.bPad ? " (pad)" : "") << ", virtual key " << c.nVKey;
    }
}

TEST_F(KeyBindingsTest, ManyBadLinesGiveOneShortLine)
{
    const std::vector<std::string> astrLine(100000, "Up=NoSuchKey");
    CKeyBindings bindings;
    std::string strWarning;
    EXPECT_FALSE(bindings.Parse(astrLine, strWarning));
    EXPECT_LT(strWarning.size(), 400u) << strWarning;
    // 100000 lines less 99992 leaves 8 that are named one by one; the rest are just counted.
    EXPECT_NE(strWarning.find(" and 99992 more lines, which keep their default keys"),
              std::string::npos)
        << strWarning;
}

TEST_F(KeyBindingsTest, BadNamesGiveOneLineAndTheDefaults)
{
    std::string strWarning;
    EXPECT_FALSE(Apply({"Up=W Upp", "Jump=Space", "Down=", "Left=F11", "Right=D", "Back=Q\x01"},
                       strWarning));
    EXPECT_EQ(strWarning,
              "left out Up (no key \"Upp\"), \"Jump\" (not an action), Down (no key "
              "named), Left (\"F11\" is a display key), Back (no key \"Q\\x01\"), which "
              "keep their default keys");
    EXPECT_TRUE(Pushes({kUp}, CKeys::kVKeyUp));
    // One unknown name drops its whole line, so W is not bound although it is a valid key.
    EXPECT_FALSE(Pushes({0x11}, CKeys::kVKeyUp));
    EXPECT_TRUE(Pushes({kDown}, CKeys::kVKeyDown));
    EXPECT_TRUE(Pushes({kLeft}, CKeys::kVKeyLeft));
    EXPECT_TRUE(Pushes({kEsc}, CKeys::kVKeyEsc));
    // The good line still counts.
    EXPECT_TRUE(Pushes({0x20}, CKeys::kVKeyRight));
    EXPECT_FALSE(Pushes({kRight}, CKeys::kVKeyRight));
}

TEST_F(KeyBindingsTest, AKeyBoundToAnActionNoLongerPauses)
{
    std::string strWarning;
    // Checked before any lines are applied, so that the false results below are due to the new
    // bindings.
    EXPECT_TRUE(Pushes({kP}, CKeys::kVKeyPause));
    EXPECT_TRUE(Pushes({CPadState::kY, true}, CKeys::kVKeyPause));
    ASSERT_TRUE(Apply({"Up=P", "GoOn=PadY Space"}, strWarning));
    EXPECT_FALSE(Pushes({kP}, CKeys::kVKeyPause));
    EXPECT_TRUE(Pushes({kP}, CKeys::kVKeyUp));
    EXPECT_FALSE(Pushes({CPadState::kY, true}, CKeys::kVKeyPause));
    // No line names this key, so it still pauses.
    EXPECT_TRUE(Pushes({kPause}, CKeys::kVKeyPause));
}

TEST_F(KeyBindingsTest, WrittenBackAsLinesTheyReadTheSame)
{
    CKeyBindings bindings;
    std::string strWarning;
    // Out of order, a second thought for Up, names in any case and with commas.
    ASSERT_TRUE(bindings.Parse({"back = q", "Up=W", "UP = i,KP8 PadY padstickup", "goon=space"},
                               strWarning));
    // The later UP line replaces "Up=W" entirely instead of adding to it. The actions come out in
    // a fixed order, not that of the input, with standard spelling and single blanks between the
    // keys.
    const std::vector<std::string> astrWant = {"Up=I KP8 PadY PadStickUp", "GoOn=Space", "Back=Q"};
    EXPECT_EQ(bindings.ToLines(), astrWant);
    CKeyBindings again;
    ASSERT_TRUE(again.Parse(bindings.ToLines(), strWarning));
    EXPECT_EQ(again.ToLines(), astrWant);
    CKeyBindings none;
    // No lines at all is valid input and not an error.
    EXPECT_TRUE(none.Parse({}, strWarning));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(none.ToLines().empty());
}

TEST(IniText, SectionLinesAreTheFirstMatchingSectionsLines)
{
    const std::string strIni = "[Display]\r\nScale=2\r\n[keys]\r\n  Up = W \r\n\r\n;c\r\nDown=S\r\n"
                               "[Other]\r\nx=1\r\n[Keys]\r\nLeft=A\r\n";
    // The name matches in any case and the first [keys] section wins, so Left=A is not returned.
    // Blanks around a line and empty lines go, but comments stay; the next header ends the
    // section.
    EXPECT_EQ(CIniText::SectionLines(strIni, "Keys"),
              (std::vector<std::string>{"Up = W", ";c", "Down=S"}));
    EXPECT_TRUE(CIniText::SectionLines(strIni, "Missing").empty());
    // A header that ends the text without a line end has no lines after it.
    EXPECT_TRUE(CIniText::SectionLines("[Keys]", "Keys").empty());
}
