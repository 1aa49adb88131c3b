#include "platform/loop/CPause.h"

#include "platform/CHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CFrameTimer.h"
#include "platform/loop/CPauseMenu.h"
#include "platform/screen/CDIBDraw.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The key map's devices.
constexpr int kKeyboard = 0;
constexpr int kPad = 1;
} // namespace

CPause::CPause(CKeyMap& keys, CFrameTimer& timer, CDIBDraw& screen, CHost* lpHost)
    : m_Keys(keys), m_Timer(timer), m_Screen(screen),
      m_lpHost(lpHost ? lpHost : CHost::GetCurrent())
{
    const char* lpLog = std::getenv("STARCATCH_PAUSE_LOG");
    m_bLog = lpLog && *lpLog;
}

bool CPause::Hold()
{
    ++m_nFrame;
    if (!m_lpHost || !m_lpHost->CanPause())
    {
        return true;
    }
    bool bByHand = m_Keys.IsKeyPushed(CKeys::kVKeyPause);
    if (!bByHand && !m_lpHost->IsInBackground())
    {
        return true;
    }
    Log(bByHand ? "paused by hand" : "paused in the background");
    // The frame last shown, as the screen still holds it: the picture stays, only darker.
    m_Still = *m_Screen.GetSecondary();
    m_Still.SubColor(kDim);
    if (!bByHand || !m_lpHost->GetPauseMenu())
    {
        m_lpHost->PresentStill(m_Still); // the menu shows itself over it
    }
    // The keys read while the game stands still are not the game's: they stay out of a
    // recording, and the frame that paused goes on with its own snapshot, as its replay,
    // which never pauses, runs it. What the player did meanwhile is seen by the next frame.
    const auto aSnapshots = m_Keys.SaveSnapshots();
    m_Keys.HoldHook(true);
    const bool bGoesOn = WaitToGoOn(bByHand);
    m_Keys.HoldHook(false);
    m_Keys.RestoreSnapshots(aSnapshots);
    if (!bGoesOn)
    {
        // The frame that paused never runs, as its replay must not either.
        m_Keys.DropLastSnapshot();
        return false;
    }
    m_Timer.StartNewSlot();
    Log("going on");
    return true;
}

bool CPause::WaitToGoOn(bool bByHand)
{
    CPauseMenu* lpMenu = nullptr;
    for (;;)
    {
        // By hand, the host's menu (where it has one) is shown over the still picture; in the
        // background it is the plain dimmed picture.
        if (bByHand && !lpMenu && (lpMenu = m_lpHost->GetPauseMenu()))
        {
            lpMenu->Open(m_Still);
        }
        else if (!bByHand && lpMenu)
        {
            lpMenu->Close();
            lpMenu = nullptr;
            m_lpHost->PresentStill(m_Still);
        }
        if (!m_lpHost->WaitEvents())
        {
            return CloseMenu(lpMenu, false);
        }
        m_Keys.Refresh();
        if ((!lpMenu || !lpMenu->IsCapturing()) && m_Keys.IsKeyPushed(CKeys::kVKeyPause))
        {
            bByHand = !bByHand;
        }
        else if (lpMenu)
        {
            const CPauseMenu::EResult eResult =
                lpMenu->Update(*m_Keys.GetDevice(kKeyboard), *m_Keys.GetDevice(kPad));
            if (eResult == CPauseMenu::EResult::kQuit)
            {
                Log("quit from the menu");
                return CloseMenu(lpMenu, false);
            }
            bByHand = eResult == CPauseMenu::EResult::kStay;
        }
        if (!bByHand && !m_lpHost->IsInBackground())
        {
            return CloseMenu(lpMenu, true);
        }
    }
}

bool CPause::CloseMenu(CPauseMenu* lpMenu, bool bGoesOn)
{
    if (lpMenu)
    {
        lpMenu->Close();
    }
    return bGoesOn;
}

void CPause::Log(const char* lpWhat) const
{
    if (m_bLog)
    {
        std::fprintf(stderr, "starcatch: %s at frame %llu\n", lpWhat,
                     static_cast<unsigned long long>(m_nFrame));
    }
}
