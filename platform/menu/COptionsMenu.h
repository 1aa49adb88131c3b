#pragma once

#include "platform/loop/CPauseMenu.h"
#include "platform/loop/CRecordingList.h"
#include "platform/menu/CKeyChoices.h"
#include "platform/menu/CMenuInput.h"
#include "platform/menu/CMenuPainter.h"

#include <string>
#include <vector>

class CHost;
class CSettings;
struct CSettingInfo;

// The pause menu of a window or the page: Resume, Options, Recordings and Quit the game; the
// options (the settings table's rows for this host's place, and the keys) saved through
// CSettings as each is changed; the recordings, newest first, played as --replay plays them.
// Driven by the menu's own keys, the pad and taps; Esc or B goes back a level.
class COptionsMenu : public CPauseMenu
{
  public:
    enum class EScreen
    {
        kTop,
        kOptions,
        kKeys,
        kRecordings,
    };
    // How many recordings the Recordings screen lists.
    static constexpr size_t kRecordingsShown = 7;

    // nPlace: the CSettingInfo place whose rows are offered. lpList may be null (no
    // recordings here); the host is the current one when lpHost is null.
    COptionsMenu(CSettings& settings, unsigned nPlace, CRecordingList* lpList = nullptr,
                 CHost* lpHost = nullptr);

    void Open(const CDIB32& still) override;
    EResult Update(const CKeyDevice& keyboard, const CKeyDevice& pad) override;
    void Close() override;
    bool IsCapturing() const override { return m_bCapturing; }

    // What it shows now, for the tests and the pictures.
    EScreen GetScreen() const { return m_eScreen; }
    CMenuPage GetPage() const;
    const CDIB32& GetPicture() const { return m_Picture; }

  private:
    enum class EKind
    {
        kResume,
        kOptions,
        kRecordings,
        kQuit,
        kSetting,
        kKeys,
        kAction,
        kRestore,
        kRecording,
        kBack,
        kNothing, // a line to read ("no recordings yet")
    };
    struct CItem
    {
        EKind eKind;
        size_t nIndex = 0; // the setting, action or recording
    };
    std::vector<CItem> Items() const;
    CMenuPage::CRow RowOf(const CItem& item) const;
    std::string NoteOf(const CItem& item) const;
    EResult OnCommand(CMenuInput::ECommand eCommand);
    EResult OnTap(int x, int y);
    EResult Activate(const CItem& item);
    EResult GoBack();
    void GoTo(EScreen eScreen, size_t nCursor = 0);
    void Step(const CSettingInfo& info, int nDirection);
    // Takes the key to bind while capturing; true when something changed.
    bool Capture(const CKeyDevice& keyboard, const CKeyDevice& pad);
    void SaveKeys(const std::string& strDone);
    void Play(size_t nRecording);
    void Show();
    CHost* Host() const;
    void DropTaps();

    CSettings& m_Settings;
    CRecordingList* m_lpList;
    CHost* m_lpHost;
    std::vector<const CSettingInfo*> m_aSetting; // the rows offered here
    CDIB32 m_Still;
    CDIB32 m_Picture;
    CMenuPainter m_Painter;
    EScreen m_eScreen = EScreen::kTop;
    size_t m_nCursor = 0;
    std::string m_strNews; // what the last choice did, until the next
    CKeyChoices m_Keys;
    bool m_bCapturing = false;
    size_t m_nCapture = 0;
    std::vector<CRecordingList::CEntry> m_aRecording;
    // Resumed by a key: the game goes on once it is let go, so the game never sees it pushed.
    bool m_bEnding = false;
    CMenuInput::CPress m_EndPress;
    // Back from a recording: nothing counts until every key was let go.
    bool m_bQuiet = false;
    // With STARCATCH_PAUSE_LOG set, the row chosen is said on standard error as it changes.
    bool m_bLog = false;
    std::string m_strLogged;
};
