/*
 * Runs the pause menu over a still picture, from keys, pad and taps. Open shows the top screen;
 * each Update then turns input into an action on the chosen item and calls Show when the page may
 * have changed. Items builds the screen's list afresh for drawing and for input alike, so the
 * cursor means the same row in both. Three flags redirect Update: m_bCapturing waits for a key to
 * bind, m_bEnding for the resuming key to be released, and m_bQuiet for all keys to be let go
 * after a recording. Changed settings and keys are handed to m_Settings at once.
 */
#include "platform/menu/COptionsMenu.h"

#include "platform/CHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/menu/CSettingSteps.h"
#include "platform/store/CSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
using ECommand = CMenuInput::ECommand;
// Both start left of the painter's usual 360, which gives the value more room and the label less.
constexpr int kKeysValueX = 200;
constexpr int kRecordingsValueX = 290;

CMenuPage::CRow Plain(const char* lpLabel)
{
    CMenuPage::CRow row;
    row.strLabel = lpLabel;
    return row;
}

const char* TitleOf(COptionsMenu::EScreen eScreen)
{
    switch (eScreen)
    {
    case COptionsMenu::EScreen::kTop:
        return "Paused";
    case COptionsMenu::EScreen::kOptions:
        return "Options";
    case COptionsMenu::EScreen::kKeys:
        return "Keys";
    case COptionsMenu::EScreen::kRecordings:
        return "Recordings";
    }
    return "";
}
} // namespace

COptionsMenu::COptionsMenu(CSettings& settings, unsigned nPlace, CRecordingList* lpList,
                           CHost* lpHost)
    : m_Settings(settings), m_lpList(lpList), m_lpHost(lpHost)
{
    const char* lpLog = std::getenv("STARCATCH_PAUSE_LOG");
    // Unset or empty leaves the log off; any other text turns it on, even "0".
    m_bLog = lpLog && *lpLog;
    for (const CSettingInfo& info : CSettingsTable::Rows())
    {
        if (info.nPlaces & nPlace)
        {
            // Pointers to the table's own rows are kept, so those rows must outlive the menu.
            m_aSetting.push_back(&info);
        }
    }
}

// Without a host of its own the menu asks for the current one at each call. The result may be
// null, and the callers test for that.
CHost* COptionsMenu::Host() const
{
    return m_lpHost ? m_lpHost : CHost::GetCurrent();
}

void COptionsMenu::DropTaps()
{
    int x = 0, y = 0;
    while (Host() && Host()->TakeTap(x, y))
    {
    }
}

void COptionsMenu::Open(const CDIB32& still)
{
    m_Still = still;
    m_eScreen = EScreen::kTop;
    m_nCursor = 0;
    m_strNews.clear();
    // Forgotten so that the first page of this pause is logged even if the last pause ended on the
    // same line.
    m_strLogged.clear();
    m_bCapturing = m_bEnding = m_bQuiet = false;
    DropTaps(); // a click that came before the pause is not a choice
    Show();
}

void COptionsMenu::Close()
{
    m_bCapturing = m_bEnding = m_bQuiet = false;
}

// GoBack counts on this order: Options is row 1 of the top screen, Recordings row 2, and Keys
// comes right after the settings. No screen's list is empty, so the callers may take size() - 1 as
// the last row.
std::vector<COptionsMenu::CItem> COptionsMenu::Items() const
{
    std::vector<CItem> aItem;
    switch (m_eScreen)
    {
    case EScreen::kTop:
        aItem = {{EKind::kResume}, {EKind::kOptions}};
        if (m_lpList)
        {
            aItem.push_back({EKind::kRecordings});
        }
        aItem.push_back({EKind::kQuit});
        // Returns here because the top screen has no Back row; the other screens get theirs after
        // the switch.
        return aItem;
    case EScreen::kOptions:
        for (size_t n = 0; n < m_aSetting.size(); ++n)
        {
            aItem.push_back({EKind::kSetting, n});
        }
        aItem.push_back({EKind::kKeys});
        break;
    case EScreen::kKeys:
        for (size_t n = 0; n < m_Keys.GetCount(); ++n)
        {
            aItem.push_back({EKind::kAction, n});
        }
        aItem.push_back({EKind::kRestore});
        break;
    case EScreen::kRecordings:
        for (size_t n = 0; n < m_aRecording.size(); ++n)
        {
            aItem.push_back({EKind::kRecording, n});
        }
        if (m_aRecording.empty())
        {
            aItem.push_back({EKind::kNothing});
        }
        break;
    }
    aItem.push_back({EKind::kBack});
    return aItem;
}

CMenuPage::CRow COptionsMenu::RowOf(const CItem& item) const
{
    switch (item.eKind)
    {
    case EKind::kResume:
        return Plain("Resume");
    case EKind::kOptions:
        return Plain("Options");
    case EKind::kRecordings:
        return Plain("Recordings");
    case EKind::kQuit:
        return Plain("Quit the game");
    case EKind::kSetting:
    {
        const CSettingInfo& info = *m_aSetting[item.nIndex];
        const std::string strValue = m_Settings.Get(info.lpSection, info.lpKey);
        // The true marks the value as stepped, which makes the painter put arrows round it.
        return {CSettingSteps::Label(info), CSettingSteps::ValueText(info, strValue), true};
    }
    case EKind::kKeys:
        return Plain("Keys");
    case EKind::kAction:
        return {m_Keys.GetAction(item.nIndex).lpName,
                m_bCapturing && m_nCapture == item.nIndex ? "press a key..."
                                                          : m_Keys.Describe(item.nIndex),
                false};
    case EKind::kRestore:
        return Plain("Restore the default keys");
    case EKind::kRecording:
        return {m_aRecording[item.nIndex].strWhen, m_aRecording[item.nIndex].strHowFar, false};
    case EKind::kBack:
        // The Keys screen has an action of that name.
        return Plain(m_eScreen == EScreen::kKeys ? "Back to the options" : "Back");
    case EKind::kNothing:
        return Plain("No recordings yet");
    }
    return {};
}

// What is most pressing comes first: the capture prompt with any news above it, then news alone,
// then the item's own help. The prompt is two lines, so one line of news with it fills the three
// the painter shows.
std::string COptionsMenu::NoteOf(const CItem& item) const
{
    if (m_bCapturing)
    {
        const std::string strPrompt = "Press the new key or pad button for " +
                                      std::string(m_Keys.GetAction(m_nCapture).lpName) +
                                      "\nEsc or the pad's Back: keep the keys it has";
        return m_strNews.empty() ? strPrompt : m_strNews + "\n" + strPrompt;
    }
    if (!m_strNews.empty())
    {
        return m_strNews;
    }
    switch (item.eKind)
    {
    case EKind::kSetting:
        return m_aSetting[item.nIndex]->lpHelp;
    case EKind::kAction:
        return std::string(m_Keys.GetAction(item.nIndex).lpHelp) + "\nEnter: choose its key";
    case EKind::kRecording:
        return m_lpList && m_lpList->CanDownload() ? "Enter: watch it    Right: download it"
                                                   : "Enter: watch it (Esc or B ends it)";
    default:
        return "Arrows or the pad to choose, Enter, Space or A to take it, Esc or B: back";
    }
}

CMenuPage COptionsMenu::GetPage() const
{
    CMenuPage page;
    page.strTitle = TitleOf(m_eScreen);
    const std::vector<CItem> aItem = Items();
    for (const CItem& item : aItem)
    {
        page.aRow.push_back(RowOf(item));
    }
    // Limits the cursor for this page alone; OnCommand limits the member itself before it uses it.
    page.nCursor = std::min(m_nCursor, aItem.size() - 1);
    page.strNote = NoteOf(aItem[page.nCursor]);
    page.nValueX = m_eScreen == EScreen::kKeys         ? kKeysValueX
                   : m_eScreen == EScreen::kRecordings ? kRecordingsValueX
                                                       : 0;
    return page;
}

void COptionsMenu::Show()
{
    const CMenuPage page = GetPage();
    m_Painter.Draw(m_Still, page, m_Picture);
    if (m_bLog)
    {
        // The window tests follow the menu by these lines.
        const CMenuPage::CRow& row = page.aRow[page.nCursor];
        std::string strLine = page.strTitle + ": " + row.strLabel;
        if (!row.strValue.empty())
        {
            strLine += " = " + row.strValue;
        }
        // A redraw that changes neither the row nor its value logs nothing. The first page after
        // Open gives "starcatch: menu Paused: Resume".
        if (strLine != m_strLogged)
        {
            std::fprintf(stderr, "starcatch: menu %s\n", strLine.c_str());
            m_strLogged = strLine;
        }
    }
    if (CHost* lpHost = Host())
    {
        lpHost->PresentStill(m_Picture);
    }
}

CPauseMenu::EResult COptionsMenu::Update(const CKeyDevice& keyboard, const CKeyDevice& pad)
{
    // The pause ends only when the key that asked for it is up again, so the game does not start
    // on a key still held from the menu.
    if (m_bEnding)
    {
        const bool bHeld = (m_EndPress.bPad ? pad : keyboard).IsDown(m_EndPress.nKey);
        return bHeld ? EResult::kStay : EResult::kResume;
    }
    // After a recording nothing is read until all keys are up, and taps made meanwhile are thrown
    // away.
    if (m_bQuiet)
    {
        if (CMenuInput::IsAnyDown(keyboard, pad))
        {
            DropTaps();
            return EResult::kStay;
        }
        m_bQuiet = false;
    }
    EResult eResult = EResult::kStay;
    bool bChanged = false;
    int x = 0, y = 0;
    // Taps are taken in turn until one ends the pause. A tap that resumes does so at once, having
    // no key to wait for.
    while (eResult == EResult::kStay && Host() && Host()->TakeTap(x, y))
    {
        eResult = OnTap(x, y);
        bChanged = true;
    }
    if (eResult == EResult::kStay && m_bCapturing)
    {
        // Capture stands before the || so that it still runs when a tap has already set bChanged.
        bChanged = Capture(keyboard, pad) || bChanged;
    }
    else if (eResult == EResult::kStay)
    {
        const CMenuInput::CPress press = CMenuInput::Read(keyboard, pad);
        if (press.eCommand != ECommand::kNone)
        {
            eResult = OnCommand(press.eCommand);
            bChanged = true;
            if (eResult == EResult::kResume)
            {
                // The press is remembered and Update called once more; with m_bEnding set, that
                // call stops at its first test and gives kStay while the key is down.
                m_bEnding = true;
                m_EndPress = press;
                return Update(keyboard, pad);
            }
        }
    }
    if (bChanged && eResult == EResult::kStay)
    {
        Show();
    }
    return eResult;
}

CPauseMenu::EResult COptionsMenu::OnCommand(ECommand eCommand)
{
    const std::vector<CItem> aItem = Items();
    m_nCursor = std::min(m_nCursor, aItem.size() - 1);
    const CItem& item = aItem[m_nCursor];
    switch (eCommand)
    {
    case ECommand::kUp:
    case ECommand::kDown:
        // Up adds size() - 1 instead of taking 1 away, which would wrap below zero. With four
        // items, Up from 0 gives 3 % 4 = 3, and Down from 3 gives 4 % 4 = 0.
        m_nCursor = (m_nCursor + (eCommand == ECommand::kUp ? aItem.size() - 1 : 1)) % aItem.size();
        m_strNews.clear();
        return EResult::kStay;
    case ECommand::kLeft:
    case ECommand::kRight:
        // Left and Right act on settings, and Right also on a recording that can be downloaded; on
        // other rows they do nothing.
        if (item.eKind == EKind::kSetting)
        {
            Step(*m_aSetting[item.nIndex], eCommand == ECommand::kLeft ? -1 : 1);
        }
        else if (item.eKind == EKind::kRecording && eCommand == ECommand::kRight && m_lpList &&
                 m_lpList->CanDownload())
        {
            m_lpList->Download(m_aRecording[item.nIndex]);
        }
        return EResult::kStay;
    case ECommand::kChoose:
        return Activate(item);
    case ECommand::kBack:
        return GoBack();
    case ECommand::kNone:
        break;
    }
    return EResult::kStay;
}

CPauseMenu::EResult COptionsMenu::OnTap(int x, int y)
{
    int nSide = 0;
    const int nRow = m_Painter.HitTest(x, y, nSide);
    if (m_bCapturing)
    {
        m_bCapturing = false; // a tap anywhere: the keys stay as they were
        m_strNews = std::string(m_Keys.GetAction(m_nCapture).lpName) + " keeps its keys";
        return EResult::kStay;
    }
    const std::vector<CItem> aItem = Items();
    // Several taps can be handled in one Update with no redraw between them, so a row of the drawn
    // page may lie past the end of the present list.
    if (nRow < 0 || static_cast<size_t>(nRow) >= aItem.size())
    {
        return EResult::kStay;
    }
    m_nCursor = static_cast<size_t>(nRow);
    const CItem& item = aItem[m_nCursor];
    // A tap on the label has nSide 0 and goes on to Activate, which steps the setting forward.
    if (item.eKind == EKind::kSetting && nSide != 0)
    {
        Step(*m_aSetting[item.nIndex], nSide);
        return EResult::kStay;
    }
    // The right half of the value's place downloads where the list can do so; a tap elsewhere on
    // the row plays the recording.
    if (item.eKind == EKind::kRecording && nSide > 0 && m_lpList && m_lpList->CanDownload())
    {
        m_lpList->Download(m_aRecording[item.nIndex]);
        return EResult::kStay;
    }
    return Activate(item);
}

void COptionsMenu::GoTo(EScreen eScreen, size_t nCursor)
{
    m_eScreen = eScreen;
    m_nCursor = nCursor;
    // News belongs to the screen it arose on and would otherwise hide the help of the next one.
    m_strNews.clear();
}

CPauseMenu::EResult COptionsMenu::GoBack()
{
    switch (m_eScreen)
    {
    case EScreen::kTop:
        return EResult::kResume;
    case EScreen::kOptions:
        // The cursor returns to the row that led here; 1 is Options in the top screen's list.
        GoTo(EScreen::kTop, 1);
        break;
    case EScreen::kKeys:
        // The Keys row follows the settings, so with five of them it is row 5.
        GoTo(EScreen::kOptions, m_aSetting.size());
        break;
    case EScreen::kRecordings:
        GoTo(EScreen::kTop, 2);
        break;
    }
    return EResult::kStay;
}

CPauseMenu::EResult COptionsMenu::Activate(const CItem& item)
{
    switch (item.eKind)
    {
    case EKind::kResume:
        return EResult::kResume;
    case EKind::kQuit:
        return EResult::kQuit;
    case EKind::kOptions:
        GoTo(EScreen::kOptions);
        break;
    case EKind::kRecordings:
        // Fetched anew whenever the screen is opened. The rows' indices point into this list until
        // the next time.
        m_aRecording = m_lpList ? m_lpList->List(kRecordingsShown) : decltype(m_aRecording){};
        // Holds the list to kRecordingsShown even if more came back.
        m_aRecording.resize(std::min(m_aRecording.size(), kRecordingsShown));
        GoTo(EScreen::kRecordings);
        break;
    case EKind::kSetting:
        Step(*m_aSetting[item.nIndex], 1);
        break;
    case EKind::kKeys:
        // Items reads the number of actions from m_Keys, so they are loaded before the screen is
        // shown. This also drops bindings that an earlier visit could not save.
        m_Keys.Load(m_Settings.GetKeyLines());
        GoTo(EScreen::kKeys);
        break;
    case EKind::kAction:
        // Capture first runs at the next Update. The key that chose this row was already down by
        // then, so it is not taken as the new one.
        m_bCapturing = true;
        m_nCapture = item.nIndex;
        m_strNews.clear();
        break;
    case EKind::kRestore:
        // The kept lines are dropped as well, so SaveKeys hands over an empty list.
        m_Keys.Restore();
        SaveKeys("Every action has its default keys again");
        break;
    case EKind::kRecording:
        Play(item.nIndex);
        break;
    case EKind::kBack:
        return GoBack();
    case EKind::kNothing:
        break;
    }
    return EResult::kStay;
}

// Saves the new value straight away. Success empties the news, which lets the setting's help show
// again; a failure puts the reason there instead.
void COptionsMenu::Step(const CSettingInfo& info, int nDirection)
{
    const std::string strValue =
        CSettingSteps::Step(info, m_Settings.Get(info.lpSection, info.lpKey), nDirection);
    std::string strError;
    m_strNews = m_Settings.Set(info.lpSection, info.lpKey, strValue, strError)
                    ? ""
                    : "Not saved: " + strError;
}

// Returns whether the page must be drawn again, not whether a key was bound.
bool COptionsMenu::Capture(const CKeyDevice& keyboard, const CKeyDevice& pad)
{
    bool bPad = false;
    int nKey = 0;
    if (!CMenuInput::NewKey(keyboard, pad, bPad, nKey))
    {
        return false;
    }
    const std::string strAction = m_Keys.GetAction(m_nCapture).lpName;
    // Tested before Bind, so Esc and the pad's Back always leave the capture and cannot be bound
    // from this screen.
    if ((!bPad && nKey == CKeys::kEsc) || (bPad && nKey == CPadDevice::kButtonBack))
    {
        m_bCapturing = false;
        m_strNews = strAction + " keeps its keys";
        return true;
    }
    std::string strWhy;
    if (!m_Keys.Bind(m_nCapture, bPad, nKey, strWhy))
    {
        m_strNews = "Not taken: " + strWhy;
        return true; // still waiting for one it can take
    }
    m_bCapturing = false;
    SaveKeys(strAction + " now plays on " + CKeyChoices::KeyName(bPad, nKey));
    return true;
}

// m_Keys holds the change whether or not the save succeeds; the news line tells the player which
// it was.
void COptionsMenu::SaveKeys(const std::string& strDone)
{
    std::string strError;
    m_strNews =
        m_Settings.SetKeyLines(m_Keys.ToLines(), strError) ? strDone : "Not saved: " + strError;
}

void COptionsMenu::Play(size_t nRecording)
{
    std::string strError;
    // Without a list nothing is played and no error is shown.
    m_strNews = !m_lpList || m_lpList->Play(m_aRecording[nRecording], strError)
                    ? ""
                    : "Cannot play it: " + strError;
    // The key that ended the recording may still be held when its window lets go.
    m_bQuiet = true;
    // Taps left over from the recording are not choices in the menu.
    DropTaps();
}
