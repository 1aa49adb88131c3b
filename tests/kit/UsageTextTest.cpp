/*
 * Checks the help text built from the tables of actions and settings in its three forms: terminal,
 * Markdown and roff. The fixture puts a small table of actions in place and restores the previous
 * one afterwards, so the key case does not depend on the game's own bindings. The settings case
 * uses the settings table as it stands and picks its rows by place. The wording is compared
 * literally, so a change to a help text or a column shows up here.
 */
#include "platform/loop/CUsageText.h"

#include "platform/input/CGameAction.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/store/CSettingsTable.h"

#include <gtest/gtest.h>

namespace
{
using EForm = CUsageText::EForm;

// A table of two actions, handed to the kit as the game hands its own.
constexpr CGameAction kActions[] = {
    {"Up",
     CKeys::kVKeyUp,
     {CKeys::kUp, CKeys::kKeypad8, 0, 0},
     {CPadDevice::kButtonUp, CPadDevice::kStickUp, -1, -1},
     "move up"},
    {"GoOn",
     CKeys::kVKeySpace,
     {CKeys::kSpace, 0, 0, 0},
     {-1, -1, -1, -1},
     "after a clear, the next stage; after a failure, try again (one life less), which is a "
     "long line of help"},
};

struct UsageTextTest : ::testing::Test
{
    void SetUp() override
    {
        // The table is held as a span, a view that owns nothing; kActions has static storage, so
        // the view stays valid while it is set.
        m_aBefore = CGameActions::Get();
        CGameActions::Set(kActions);
    }
    void TearDown() override { CGameActions::Set(m_aBefore); }
    std::span<const CGameAction> m_aBefore;
};
} // namespace

TEST_F(UsageTextTest, TheKeysInEachFormFromTheActionsTable)
{
    // GoOn covers the edge cases: its empty key slots (0) are left out, its four -1 buttons drop
    // the gamepad part, and its long help wraps back to the text column. The pause entry is not in
    // kActions; CUsageText adds it.
    EXPECT_EQ(CUsageText::Keys(EForm::kTerminal),
              "  Up, KP8                   move up (gamepad: PadUp, PadStickUp; [Keys] Up)\n"
              "  Space                     after a clear, the next stage; after a failure, try\n"
              "                            again (one life less), which is a long line of help\n"
              "                            ([Keys] GoOn)\n"
              "  P, Pause                  pause: the picture stays, dimmed; the same again\n"
              "                            goes on (gamepad: PadY)\n");
    // A Markdown table row has to stay on one line, so the long help is not wrapped here, and an
    // action without buttons says none.
    EXPECT_EQ(CUsageText::Keys(EForm::kMarkdown),
              "| Action | Keys | Gamepad | What it does |\n|---|---|---|---|\n"
              "| `Up` | `Up`, `KP8` | `PadUp`, `PadStickUp` | move up |\n"
              "| `GoOn` | `Space` | none | after a clear, the next stage; after a failure, try "
              "again (one life less), which is a long line of help |\n"
              "| (pause) | `P`, `Pause` | `PadY` | pause: the picture stays, dimmed; the same "
              "again goes on |\n");
    EXPECT_TRUE(CUsageText::Keys(EForm::kRoff)
                    .starts_with(".TP\n.B Up, KP8\nmove up (gamepad: PadUp, PadStickUp; [Keys] "
                                 "Up).\n.TP\n.B Space\n"))
        << CUsageText::Keys(EForm::kRoff);
}

TEST_F(UsageTextTest, TheSettingsOfAPlaceWithTheirRangesAndDefaults)
{
    const std::string strDesktop = CUsageText::Settings(EForm::kTerminal, CSettingInfo::kDesktop);
    EXPECT_TRUE(strDesktop.starts_with(
        "  [Display] Scale           1 to 16 (default 1): the window's whole-number scale\n"
        "                            (until"))
        << strDesktop;
    EXPECT_EQ(strDesktop.find("[Page]"), std::string::npos);
    for (const std::string& strLine : {strDesktop, CUsageText::Keys(EForm::kTerminal)})
    {
        // n is the end of the line that starts at i, so n - i leaves out the newline. The walk
        // needs the last line to end in a newline too, since find must not come back with npos.
        for (size_t i = 0, n; i < strLine.size(); i = n + 1)
        {
            n = strLine.find('\n', i);
            EXPECT_LE(n - i, 80u) << strLine.substr(i, n - i);
        }
    }
    const std::string strPage = CUsageText::Settings(EForm::kMarkdown, CSettingInfo::kPage);
    // The heading and the rule below it take 60 + 26 = 86 characters, so a search from 120 starts
    // inside the first setting's row and the cut falls after that row.
    EXPECT_EQ(strPage.substr(0, strPage.find('\n', 120) + 1),
              "| Section | Key | Values | Default | Where | What it sets |\n"
              "|---|---|---|---|---|---|\n"
              "| `Display` | `PauseOnFocusLoss` | 0 or 1 | `1` | window, page | the game stands "
              "still while its window or page is in the background |\n");
    // .BR alternates bold and roman: the name, the section and the default are bold, and the
    // quoted pieces between them keep their spaces.
    EXPECT_TRUE(CUsageText::Settings(EForm::kRoff, CSettingInfo::kPage)
                    .starts_with(".TP\n.BR PauseOnFocusLoss \" (section \" Display \"; 0 or 1, "
                                 "default \" 1 )\nthe game stands"));
}
