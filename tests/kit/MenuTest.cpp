/*
 * Drives the pause menu one frame at a time and checks its screens, cursor, notes and saved
 * settings. A test sets keys, pad or taps on the fake host; the fixture's Refresh reads them into
 * the two input devices and passes those to the menu's Update. What comes back is the result, the
 * page of rows, and the settings file in a temporary directory. Most input helpers run a press and
 * a release as separate frames, because several menu actions wait for the key to come up.
 */
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/menu/CKeyChoices.h"
#include "platform/menu/COptionsMenu.h"
#include "platform/menu/CSettingSteps.h"
#include "platform/store/CSettings.h"
#include "tests/CFakeHost.h"
#include "tests/CTempDir.h"
#include "tests/CTestActions.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
using EResult = CPauseMenu::EResult;
using EScreen = COptionsMenu::EScreen;

constexpr int kW = 0x11;
constexpr int kX = 0x2D;

// Recordings kept by hand; Play says which was played.
struct CFakeList : CRecordingList
{
    std::vector<CEntry> m_aEntry;
    std::vector<std::string> m_astrPlayed;
    // Empty lets Play succeed; any other text is handed back as the error and makes Play return
    // false.
    std::string m_strRefusal;
    // Runs inside Play, so a test can change which keys are held while a recording is playing.
    std::function<void()> m_fnDuring;
    std::vector<CEntry> List(size_t nMax) override
    {
        // The min keeps the end iterator inside the vector when nMax is more than the entries
        // there are.
        return {m_aEntry.begin(),
                m_aEntry.begin() + static_cast<long>(std::min(nMax, m_aEntry.size()))};
    }
    bool Play(const CEntry& entry, std::string& strError) override
    {
        // Noted before the refusal is looked at, so refused recordings are in this list too.
        m_astrPlayed.push_back(entry.strId);
        if (m_fnDuring)
        {
            m_fnDuring();
        }
        strError = m_strRefusal;
        return m_strRefusal.empty();
    }
};

// A host with a pad and taps set by hand, keeping the last picture it was shown.
struct CMenuHost : CFakeHost
{
    CPadState m_Pad;
    // Waiting taps as x, y pairs, oldest first; each TakeTap call removes one.
    std::deque<std::pair<int, int>> m_aTap;
    CDIB32 m_Shown;
    void GetPadState(CPadState& state) override { state = m_Pad; }
    void PresentStill(const CDIB32& picture) override
    {
        // m_nStills, which the first test reads, belongs to the base class, so the base version
        // runs as well.
        CFakeHost::PresentStill(picture);
        m_Shown = picture;
    }
    bool TakeTap(int& nX, int& nY) override
    {
        // front() on an empty deque is undefined, so this comes first; nX and nY are then left
        // alone.
        if (m_aTap.empty())
        {
            return false;
        }
        std::tie(nX, nY) = m_aTap.front();
        m_aTap.pop_front();
        return true;
    }
};

// Members are built in the order written, and that order matters: keys and menu are given the
// address of host, and menu also takes settings and list. actions precedes keys because a CKeyMap
// made without any actions maps only the loop's own keys.
struct MenuTest : ::testing::Test
{
    CTestActions actions;
    CTempDir dir;
    CMenuHost host;
    CKeyMap keys{&host};
    CSettings settings;
    CFakeList list;
    COptionsMenu menu{settings, CSettingInfo::kDesktop, &list, &host};
    CDIB32 still;
    EResult eLast = EResult::kStay;

    MenuTest()
    {
        std::string strWarning;
        EXPECT_TRUE(settings.Load(dir.File("settings.ini"), strWarning)) << strWarning;
        // One flat colour, so a test can tell by a single pixel whether the menu has drawn there.
        still.CreateSurface(640, 480);
        still.Clear(0x00203040);
        menu.Open(still);
    }
    EResult Refresh()
    {
        // The devices must be read before Update, or the menu would see the previous frame's keys.
        // Device 0 is the keyboard, device 1 the gamepads.
        keys.Refresh();
        eLast = menu.Update(*keys.GetDevice(0), *keys.GetDevice(1));
        return eLast;
    }
    // A key pressed and let go: the result once it is up.
    EResult Key(int nScan)
    {
        host.m_abKey[static_cast<size_t>(nScan)] = true;
        // Quit is reported on the press, so a second Refresh would replace that result. The key is
        // left held in the host.
        if (Refresh() == EResult::kQuit)
        {
            return eLast;
        }
        host.m_abKey[static_cast<size_t>(nScan)] = false;
        return Refresh();
    }
    EResult Button(int nButton)
    {
        // Only the release frame's result is returned; whatever the press gave is dropped.
        host.m_Pad.abButton[static_cast<size_t>(nButton)] = true;
        Refresh();
        host.m_Pad.abButton[static_cast<size_t>(nButton)] = false;
        return Refresh();
    }
    EResult Tap(int x, int y)
    {
        // A tap has no release, so one frame is enough.
        host.m_aTap.emplace_back(x, y);
        return Refresh();
    }
    std::string Chosen() const
    {
        const CMenuPage page = menu.GetPage();
        return page.aRow[page.nCursor].strLabel;
    }
    // Down until the row's label is the chosen one.
    void DownTo(const std::string& strLabel)
    {
        // The limit of 12 presses ends the search when no row has the label, and the assertion
        // below then fails. If the label is already chosen, no key is pressed.
        for (size_t n = 0; n < 12 && Chosen() != strLabel; ++n)
        {
            Key(CKeys::kDown);
        }
        ASSERT_EQ(Chosen(), strLabel);
    }
    const CSettingInfo& Row(const char* lpSection, const char* lpKey) const
    {
        const CSettingInfo* lpInfo = CSettingsTable::Find(lpSection, lpKey);
        EXPECT_NE(lpInfo, nullptr) << lpSection << " " << lpKey;
        return *lpInfo;
    }
};

// The centre of a row on the screen as the painter lays it out.
constexpr int RowY(int nRow)
{
    // Row 0 gives 110 and row 3 gives 203: rows are 31 apart from y 100, and 10 more lands inside
    // the row.
    return 100 + nRow * 31 + 10;
}
} // namespace

TEST_F(MenuTest, OpensAtTheTopOverTheStillAndEscResumesOnceLetGo)
{
    EXPECT_EQ(host.m_nStills, 1);
    EXPECT_EQ(menu.GetScreen(), EScreen::kTop);
    const CMenuPage page = menu.GetPage();
    ASSERT_EQ(page.aRow.size(), 4u);
    EXPECT_EQ(page.aRow[0].strLabel, "Resume");
    EXPECT_EQ(page.aRow[3].strLabel, "Quit the game");
    EXPECT_EQ(host.m_Shown.GetPixel(2, 2), 0x00203040u) << "the still outside the panel";
    EXPECT_NE(host.m_Shown.GetPixel(320, 40), 0x00203040u) << "the panel over it";
    // The menu has to paint on a copy, since the same still is used again for later pictures.
    EXPECT_EQ(still.GetPixel(320, 40), 0x00203040u) << "the still itself untouched";
    host.m_abKey[CKeys::kEsc] = true;
    EXPECT_EQ(Refresh(), EResult::kStay) << "the game would see Esc pushed";
    EXPECT_EQ(Refresh(), EResult::kStay);
    host.m_abKey[CKeys::kEsc] = false;
    EXPECT_EQ(Refresh(), EResult::kResume);
}

TEST_F(MenuTest, TheTopLevelsChoicesByKeysAndPad)
{
    const struct
    {
        // The lambdas capture nothing, so the fixture is passed in for them to reach its helpers.
        std::function<EResult(MenuTest&)> fn;
        EResult eResult;
        EScreen eScreen;
    } aCase[] = {
        {[](MenuTest& t) { return t.Key(CKeys::kEnter); }, EResult::kResume, EScreen::kTop},
        {[](MenuTest& t) { return t.Key(CKeys::kSpace); }, EResult::kResume, EScreen::kTop},
        {[](MenuTest& t) { return t.Button(CPadState::kA); }, EResult::kResume, EScreen::kTop},
        {[](MenuTest& t) { return t.Button(CPadState::kB); }, EResult::kResume, EScreen::kTop},
        {[](MenuTest& t)
         {
             t.Key(CKeys::kDown);
             return t.Key(CKeys::kEnter);
         },
         EResult::kStay, EScreen::kOptions},
        {[](MenuTest& t)
         {
             // Two rows below Resume is Recordings, which is there because the fixture's menu was
             // given a list.
             t.Button(CPadState::kDown);
             t.Button(CPadState::kDown);
             return t.Button(CPadState::kA);
         },
         EResult::kStay, EScreen::kRecordings},
        {[](MenuTest& t)
         {
             t.Key(CKeys::kUp); // round to the last
             return t.Key(CKeys::kEnter);
         },
         EResult::kQuit, EScreen::kTop},
        {[](MenuTest& t) { return t.Tap(200, RowY(3)); }, EResult::kQuit, EScreen::kTop},
        {[](MenuTest& t) { return t.Tap(200, RowY(1)); }, EResult::kStay, EScreen::kOptions},
        {[](MenuTest& t) { return t.Tap(200, 20); }, EResult::kStay, EScreen::kTop},
    };
    int nCase = 0;
    for (const auto& c : aCase)
    {
        // Opening again puts the menu back at the top with Resume chosen, so no case depends on
        // the one before.
        menu.Open(still);
        EXPECT_EQ(c.fn(*this), c.eResult) << "case " << nCase;
        EXPECT_EQ(menu.GetScreen(), c.eScreen) << "case " << nCase;
        ++nCase;
    }
}

TEST_F(MenuTest, TheStickMovesOncePerPush)
{
    // Positive y is down, and 30000 is well past the stick's dead zone of 8192.
    host.m_Pad.nLeftY = 30000;
    Refresh();
    Refresh();
    EXPECT_EQ(Chosen(), "Options") << "held, it moved one row";
    // Centring the stick releases the direction; without this the next push would still be the old
    // one, held.
    host.m_Pad.nLeftY = 0;
    Refresh();
    host.m_Pad.nLeftY = 30000;
    Refresh();
    EXPECT_EQ(Chosen(), "Recordings");
}

TEST_F(MenuTest, EveryOptionChangesWhatItSaysAndIsSavedAtOnce)
{
    Key(CKeys::kDown);
    Key(CKeys::kEnter);
    ASSERT_EQ(menu.GetScreen(), EScreen::kOptions);
    size_t nRow = 0;
    for (const CSettingInfo& info : CSettingsTable::Rows())
    {
        // Settings for other places have no row in this menu. nRow counts only the ones that pass,
        // so it matches the row's index on the page.
        if (!(info.nPlaces & CSettingInfo::kDesktop))
        {
            continue;
        }
        const std::string strLabel = CSettingSteps::Label(info);
        DownTo(strLabel);
        const std::string strBefore = settings.Get(info.lpSection, info.lpKey);
        const unsigned nChanges = settings.GetChangeCount();
        Key(CKeys::kRight);
        const std::string strAfter = CSettingSteps::Step(info, strBefore, 1);
        EXPECT_EQ(settings.Get(info.lpSection, info.lpKey), strAfter) << strLabel;
        // Exactly one change for a press and its release together.
        EXPECT_EQ(settings.GetChangeCount(), nChanges + 1) << strLabel;
        EXPECT_NE(dir.Read("settings.ini").find(std::string(info.lpKey) + "=" + strAfter),
                  std::string::npos)
            << "saved at once: " << dir.Read("settings.ini");
        EXPECT_EQ(menu.GetPage().aRow[nRow].strValue, CSettingSteps::ValueText(info, strAfter));
        Key(CKeys::kLeft);
        // Worked out from strAfter, not compared with strBefore, because a step and its reverse
        // need not cancel: a Scale of 1 stays 1 going down, then goes up to 2.
        EXPECT_EQ(settings.Get(info.lpSection, info.lpKey),
                  CSettingSteps::Step(info, strAfter, -1));
        // A tap on the value's right half steps it up as Right does.
        Tap(530, RowY(static_cast<int>(nRow)));
        EXPECT_EQ(settings.Get(info.lpSection, info.lpKey),
                  CSettingSteps::Step(info, CSettingSteps::Step(info, strAfter, -1), 1));
        ++nRow;
    }
    // Without this the test would pass having checked nothing, if no setting were marked for the
    // desktop.
    EXPECT_GT(nRow, 0u);
    Key(CKeys::kEsc);
    EXPECT_EQ(menu.GetScreen(), EScreen::kTop);
    EXPECT_EQ(Chosen(), "Options") << "back where it came from";
}

TEST_F(MenuTest, SettingStepsInWords)
{
    // Rows made here, so the cases below do not depend on the ranges in CSettingsTable.
    const CSettingInfo scale{"Display", "Scale", CSettingInfo::EType::kInt, 1, 16, nullptr, "1",
                             1,         ""};
    const CSettingInfo keep{"Replays", "Keep", CSettingInfo::EType::kInt, 0, 100000, nullptr, "20",
                            1,         ""};
    const CSettingInfo fit{
        "Display", "Fit", CSettingInfo::EType::kChoice, 0, 0, "whole|aspect", "aspect", 1, ""};
    const CSettingInfo full{
        "Display", "Fullscreen", CSettingInfo::EType::kBool, 0, 1, nullptr, "0", 1, ""};
    // Numbers stop at their limits, while choices go round: aspect, the last, steps up to whole.
    // Keep's steps grow with its value: 9 to 10, 10 to 15, 50 to 60, 100 to 200. Going down from
    // such a boundary uses the smaller step below it, so 50 gives 45 and 100 gives 90. Unreadable
    // text steps as 1 does for Scale, to 2.
    const struct
    {
        const CSettingInfo& info;
        const char* lpValue;
        int nDirection;
        const char* lpStep;
    } aCase[] = {
        {scale, "1", 1, "2"},        {scale, "1", -1, "1"},       {scale, "16", 1, "16"},
        {scale, "junk", 1, "2"},     {keep, "0", -1, "0"},        {keep, "9", 1, "10"},
        {keep, "10", 1, "15"},       {keep, "50", 1, "60"},       {keep, "50", -1, "45"},
        {keep, "100", 1, "200"},     {keep, "100", -1, "90"},     {keep, "100000", 1, "100000"},
        {fit, "aspect", 1, "whole"}, {fit, "whole", 1, "aspect"}, {fit, "whole", -1, "aspect"},
        {full, "0", 1, "1"},         {full, "1", -1, "0"},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CSettingSteps::Step(c.info, c.lpValue, c.nDirection), c.lpStep)
            << c.info.lpKey << " " << c.lpValue << " " << c.nDirection;
    }
    // Splitting the key at its capitals would leave Fullscreen as one word, so this label needs
    // wording of its own; PauseOnHidden below does come out right that way.
    EXPECT_EQ(CSettingSteps::Label(full), "Full screen");
    const CSettingInfo other{
        "Page", "PauseOnHidden", CSettingInfo::EType::kBool, 0, 1, nullptr, "1", 2, ""};
    EXPECT_EQ(CSettingSteps::Label(other), "Pause on hidden");
    EXPECT_EQ(CSettingSteps::ValueText(full, "1"), "on");
}

TEST_F(MenuTest, KeysAreRemappedRefusedCancelledAndRestored)
{
    Key(CKeys::kDown);
    Key(CKeys::kEnter);
    DownTo("Keys");
    Key(CKeys::kEnter);
    ASSERT_EQ(menu.GetScreen(), EScreen::kKeys);
    // Keyboard keys stand before the slash, pad inputs after it.
    EXPECT_EQ(menu.GetPage().aRow[0].strValue, "Up KP8 / PadUp PadStickUp");
    Key(CKeys::kEnter); // Up: waiting for its key
    EXPECT_TRUE(menu.IsCapturing());
    Key(kW);
    EXPECT_FALSE(menu.IsCapturing());
    // Only the keyboard side is written, as the pad side is still the default. W replaces both Up
    // and KP8.
    EXPECT_EQ(settings.GetKeyLines(), std::vector<std::string>{"Up=W"});
    EXPECT_NE(dir.Read("settings.ini").find("[Keys]\nUp=W\n"), std::string::npos)
        << dir.Read("settings.ini");
    EXPECT_EQ(menu.GetPage().aRow[0].strValue, "W / PadUp PadStickUp");
    DownTo("GoOn");
    // A refusal leaves the menu waiting, so all these keys go to the same capture, and Esc must be
    // last because it ends it.
    const struct
    {
        int nScan;
        const char* lpWhy;
    } aRefused[] = {
        {kW, "W is Up's already"},
        {CKeys::kF11, "F11 is a display key"},
        {CKeys::kP, "P pauses the game"},
        {CKeys::kEsc, nullptr}, // the way out, with the keys as they were
    };
    Key(CKeys::kEnter);
    for (const auto& c : aRefused)
    {
        Key(c.nScan);
        EXPECT_EQ(menu.IsCapturing(), c.lpWhy != nullptr) << c.nScan;
        if (c.lpWhy)
        {
            EXPECT_NE(menu.GetPage().strNote.find(c.lpWhy), std::string::npos)
                << menu.GetPage().strNote;
        }
    }
    EXPECT_EQ(settings.GetKeyLines(), std::vector<std::string>{"Up=W"});
    // A pad button, and a tap that cancels.
    Key(CKeys::kEnter);
    // B leaves a screen elsewhere in the menu, but while a capture is waiting it is taken as the
    // new binding.
    Button(CPadState::kB);
    EXPECT_EQ(settings.GetKeyLines(), (std::vector<std::string>{"Up=W", "GoOn=PadB"}));
    Key(CKeys::kEnter);
    Tap(10, 10);
    EXPECT_FALSE(menu.IsCapturing());
    DownTo("Restore the default keys");
    Key(CKeys::kEnter);
    // No lines at all means every action has its defaults, so both earlier bindings are gone from
    // the settings.
    EXPECT_TRUE(settings.GetKeyLines().empty());
    EXPECT_EQ(menu.GetPage().aRow[0].strValue, "Up KP8 / PadUp PadStickUp");
    Key(CKeys::kEsc);
    EXPECT_EQ(menu.GetScreen(), EScreen::kOptions);
    EXPECT_EQ(Chosen(), "Keys");
}

TEST_F(MenuTest, KeyChoicesReadTheLinesAndKeepWhatTheyCannotRead)
{
    CKeyChoices choices;
    // Covers a comment, spaces around the equals sign, a name that cannot be read, and one action
    // given twice in different case.
    choices.Load({"; mine", "Left = A PadX", "Up = Nonsense", "Right=D", "right = L"});
    EXPECT_EQ(choices.Describe(2), "A / PadX");
    // The line names only a key, so the pad side keeps its defaults.
    EXPECT_EQ(choices.Describe(3), "L / PadRight PadStickRight") << "the later line wins";
    std::string strWhy;
    // The second argument picks the side: false for a keyboard scan code, true for a pad button.
    EXPECT_TRUE(choices.Bind(0, false, kX, strWhy)) << strWhy;
    // Changed actions come first, in the actions' own order whatever order they were loaded in.
    // The unreadable line follows word for word, even though Up now has a line of its own.
    EXPECT_EQ(choices.ToLines(),
              (std::vector<std::string>{"Up=X", "Left=A PadX", "Right=L", "Up = Nonsense"}));
    // Bound back to its default, an action needs no line.
    EXPECT_TRUE(choices.Bind(4, true, CPadState::kStart, strWhy));
    // Left already has PadX from its line, so this is no conflict and the line stays the same.
    EXPECT_TRUE(choices.Bind(2, true, CPadState::kX, strWhy));
    EXPECT_EQ(choices.ToLines()[1], "Left=A PadX");
    EXPECT_FALSE(choices.Bind(0, true, CPadState::kA, strWhy));
    EXPECT_EQ(strWhy, "PadA is GoOn's already");
    choices.Restore();
    // The unreadable line is dropped as well.
    EXPECT_TRUE(choices.ToLines().empty());
}

TEST_F(MenuTest, RecordingsArePlayedAndTheMenuComesBack)
{
    list.m_aEntry = {{"b.rec", "2026-12-18 21:30", "stage 7, cleared"},
                     {"a.rec", "2026-12-17 10:00", "stage 1, failed"}};
    DownTo("Recordings");
    Key(CKeys::kEnter);
    ASSERT_EQ(menu.GetScreen(), EScreen::kRecordings);
    CMenuPage page = menu.GetPage();
    // One row for each recording and one more after them.
    ASSERT_EQ(page.aRow.size(), 3u);
    EXPECT_EQ(page.aRow[0].strLabel, "2026-12-18 21:30");
    EXPECT_EQ(page.aRow[0].strValue, "stage 7, cleared");
    // The player ends the recording with Esc, still held as the menu comes back.
    list.m_fnDuring = [&] { host.m_abKey[CKeys::kEsc] = true; };
    // Set by hand because playing starts on the press, and Key would run a second frame before the
    // checks.
    host.m_abKey[CKeys::kEnter] = true;
    Refresh();
    host.m_abKey[CKeys::kEnter] = false;
    EXPECT_EQ(list.m_astrPlayed, std::vector<std::string>{"b.rec"});
    // Esc is still held from inside Play, so these frames must not count it as a push that leaves
    // the screen.
    Refresh();
    Refresh();
    EXPECT_EQ(menu.GetScreen(), EScreen::kRecordings) << "the Esc that ended it goes no further";
    list.m_strRefusal = "it is gone";
    list.m_fnDuring = nullptr;
    host.m_abKey[CKeys::kEsc] = false;
    Refresh();
    Tap(200, RowY(1));
    EXPECT_EQ(list.m_astrPlayed, (std::vector<std::string>{"b.rec", "a.rec"}));
    EXPECT_EQ(menu.GetPage().strNote, "Cannot play it: it is gone");
    Refresh(); // back from it with every key up
    Button(CPadState::kB);
    EXPECT_EQ(menu.GetScreen(), EScreen::kTop);
    EXPECT_EQ(Chosen(), "Recordings");
    // Emptied while the top level is showing; the list is seen afresh on the next entry, with a
    // placeholder row in place of the recordings.
    list.m_aEntry.clear();
    Key(CKeys::kEnter);
    page = menu.GetPage();
    ASSERT_EQ(page.aRow.size(), 2u);
    EXPECT_EQ(page.aRow[0].strLabel, "No recordings yet");
}

TEST_F(MenuTest, WithoutRecordingsThereIsNoRecordingsRow)
{
    // A null list takes the row away, so Quit moves up from index 3 to 2.
    COptionsMenu plain{settings, CSettingInfo::kDesktop, nullptr, &host};
    plain.Open(still);
    const CMenuPage page = plain.GetPage();
    ASSERT_EQ(page.aRow.size(), 3u);
    EXPECT_EQ(page.aRow[2].strLabel, "Quit the game");
}
