#include "Starcatch/CApp.h"

#include "Starcatch/CActionTable.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/CHost.h"
#include "platform/input/CKeyBindings.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CFrameTimer.h"
#include "platform/loop/CPause.h"
#include "platform/loop/CSceneSwitcher.h"
#include "platform/loop/CWarningBox.h"
#include "platform/store/CFileLocator.h"
#include "platform/store/CProfile.h"
#include "platform/text/CFontFace.h"

#include <cstdio>

CApp* g_lpApp = nullptr;

CApp::CApp() : m_lpMainWindow(CAppWindow::GetMyApp())
{
    // The key map was made before the game's actions were known to the kit.
    CActionTable::Install();
    m_KeyMap.MapDefaults();
}

CApp::~CApp() = default;

bool CApp::LoadPictures(std::string& strError)
{
    bool bOk = true;
    struct
    {
        CDIB32* lpSurface;
        const char* lpFile;
    } aPicture[] = {
        {&m_BallSheet, "data/ball.bmp"},
        {&m_TitleImage, "data/title.bmp"},
        {&m_StarSheet, "data/star.bmp"},
    };
    for (const auto& picture : aPicture)
    {
        if (picture.lpSurface->Load(picture.lpFile) != 0)
        {
            strError += picture.lpSurface->GetLastError() + "\n";
            bOk = false;
        }
    }
    return bOk;
}

void CApp::RunMain()
{
    m_Screen.SetDisplayMode(false, 0, 0, 0);
    CFrameTimer timer;
    timer.SetFrameRate(30);
    m_lpKeyboard = m_KeyMap.GetDevice(0);
    MapKeys();
    g_lpApp = this;

    // Without its pictures or its font the game would show an empty field: say what is
    // missing and end with an error instead.
    std::string strError;
    bool bReady = LoadPictures(strError);
    if (!CFontFace::Get())
    {
        strError += CFontFace::GetError() + "\n";
        bReady = false;
    }
    if (!bReady)
    {
        std::fprintf(stderr, "starcatch: %s", strError.c_str());
        if (CHost* lpHost = CHost::GetCurrent())
        {
            lpHost->ShowMessage("Starcatch", "Starcatch cannot start:\n" + strError);
        }
        if (m_lpMainWindow)
        {
            m_lpMainWindow->SetExitCode(1);
        }
        UnmapShellKeys();
        return;
    }

    {
        CSceneSwitcher switcher(new CSceneMaker(this));
        switcher.SwitchTo(0);
        m_nSelectStage = GetPlayMaxStage();
        CPause pause(m_KeyMap, timer, m_Screen);

        while (m_lpMainWindow && m_lpMainWindow->PumpMessages())
        {
            FollowKeyBindings();
            m_KeyMap.Refresh();
            if (!pause.Hold())
            {
                break; // closed while paused
            }
            if (switcher.OnDraw(&m_Screen))
            {
                if (s_lpObserver)
                {
                    s_lpObserver->OnFrameEnd(*this, switcher, false, true);
                }
                break;
            }
            m_Screen.Present(nullptr, true);
            if (s_lpObserver)
            {
                s_lpObserver->OnFrameEnd(*this, switcher, true, false);
            }
            timer.PaceFrame();
        }
        UnmapShellKeys();
    }
}

void CApp::MapKeys()
{
    m_KeyMap.MapDefaults();
    // Keys that are no action's: F3 and Enter, which nothing tests.
    m_KeyMap.MapKey(CKeys::kVKeyF3, m_lpKeyboard, CKeys::kF3);
    m_KeyMap.MapKey(CKeys::kVKeyEnter, m_lpKeyboard, CKeys::kEnter);
    m_KeyMap.MapKey(CKeys::kVKeyEnter, m_lpKeyboard, CKeys::kKeypadEnter);
    ApplyKeyBindings();
}

void CApp::FollowKeyBindings()
{
    CHost* lpHost = CHost::GetCurrent();
    if (!lpHost || lpHost->GetKeyBindingsVersion() == m_nKeyBindingsVersion)
    {
        return;
    }
    // From this frame's snapshot on, in the game and in its recording alike.
    MapKeys();
    CKeyMap::NoteKeyBindings(lpHost->GetKeyBindings());
}

void CApp::ApplyKeyBindings()
{
    CHost* lpHost = CHost::GetCurrent();
    if (!lpHost)
    {
        return;
    }
    m_nKeyBindingsVersion = lpHost->GetKeyBindingsVersion();
    CKeyBindings bindings;
    std::string strWarning;
    if (!bindings.Parse(lpHost->GetKeyBindings(), strWarning))
    {
        std::fprintf(stderr, "starcatch: %s %s\n", lpHost->GetKeyBindingsOrigin().c_str(),
                     strWarning.c_str());
    }
    bindings.Apply(m_KeyMap);
}

void CApp::UnmapShellKeys()
{
    m_KeyMap.UnmapKey(CKeys::kVKeyF2, m_lpKeyboard, CKeys::kF2);
    m_KeyMap.UnmapKey(CKeys::kVKeyF3, m_lpKeyboard, CKeys::kF3);
}

std::string CApp::GetIniPath()
{
    // Relative: every open and stat of it follows the current directory, as the store must,
    // without asking for the directory's name 60 times a second. A deleted directory has no
    // store; reads find nothing, as on a first run, and writes fail.
    return "Starcatch.ini";
}

namespace
{
// The store's full name, for messages; false (and the name as it is) when the current
// directory has none, having been deleted.
bool ShownPath(const std::string& strPath, std::string& strShown)
{
    strShown = CFileLocator::FullName(strPath);
    return CFileLocator::IsAbsolute(strShown);
}
} // namespace

int CApp::ReadIniInt(const std::string& strSection, const std::string& strKey)
{
    int v = s_lpStoreText ? CProfile::GetInt(strSection, strKey, 0, s_lpStoreText)
                          : CProfile::GetInt(strSection, strKey, 0, GetIniPath());
    // Zero or negative (a callers' index must be 0..9) reads as 0 and is written back as 0.
    if (v <= 0)
    {
        WriteIniInt(strSection, strKey, 0);
        return 0;
    }
    if (v <= 9)
    {
        return v;
    }
    WriteIniInt(strSection, strKey, 9);
    return 9;
}

void CApp::WriteIniInt(const std::string& strSection, const std::string& strKey, int nValue)
{
    if (s_lpStoreText)
    {
        *s_lpStoreText =
            CProfile::Apply(*s_lpStoreText, strSection, {{strKey, std::to_string(nValue)}});
        return;
    }
    const std::string strPath = GetIniPath();
    const std::string strWrite = strSection + "\n" + strKey + "\n" + std::to_string(nValue);
    if (strWrite == m_strFailedWrite)
    {
        return;
    }
    m_strFailedWrite.clear();
    std::string strWhy, strShown;
    switch (CProfile::Write(strSection, strKey, std::to_string(nValue), strPath, strWhy))
    {
    case CProfile::EWrite::Refused:
    case CProfile::EWrite::Failed:
        m_strFailedWrite = strWrite;
        // The game goes on either way; the title reads the store 60 times a second, so the
        // player is told once per run rather than on every retry.
        if (!m_bWriteFailureReported)
        {
            m_bWriteFailureReported = true;
            if (!ShownPath(strPath, strShown))
            {
                strWhy = "no path (the current directory cannot be read)";
            }
            const std::string strText = "progress is not saved: " + strShown + ": " + strWhy;
            std::fprintf(stderr, "starcatch: %s\n", strText.c_str());
            if (CHost* lpHost = CHost::GetCurrent())
            {
                lpHost->ShowTrouble("Starcatch cannot save your progress:\n" + strShown + ": " +
                                    strWhy);
            }
        }
        break;
    case CProfile::EWrite::InPlace:
        if (!strWhy.empty() && !m_bInPlaceReported)
        {
            m_bInPlaceReported = true;
            ShownPath(strPath, strShown);
            std::fprintf(stderr, "starcatch: %s is written in place, which is not crash-safe: %s\n",
                         strShown.c_str(), strWhy.c_str());
        }
        break;
    case CProfile::EWrite::Replaced:
    case CProfile::EWrite::Unchanged:
        break;
    }
}

int CApp::GetPlayMaxStage()
{
    // The host's clock, so that the headless runner, whose clock counts frames, looks at the
    // same frames in every run.
    CHost* lpHost = CHost::GetCurrent();
    const uint64_t nNow = lpHost ? lpHost->GetTicks() : 0;
    if (lpHost && m_bPlayMaxKnown && nNow >= m_nPlayMaxLookedAt &&
        nNow - m_nPlayMaxLookedAt < kStoreLookMs)
    {
        return m_nPlayMaxStage;
    }
    m_nPlayMaxStage = ReadIniInt("Info", "PlayMaxStage");
    m_nPlayMaxLookedAt = nNow;
    m_bPlayMaxKnown = lpHost != nullptr;
    return m_nPlayMaxStage;
}

void CApp::UpdatePlayMaxStage(int nStage)
{
    if (GetPlayMaxStage() < nStage)
    {
        WriteIniInt("Info", "PlayMaxStage", nStage);
        m_bPlayMaxKnown = false; // the next read finds what the write left, kept or not
    }
}
