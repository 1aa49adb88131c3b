/*
 * Guards the start of the window program: CheckDisplay tells whether a window is possible,
 * TakeLock whether this copy may go on, and Fail reports a reason and gives the exit code.
 */
#include "platform/host/sdl/CDesktopStart.h"

#include "platform/host/sdl/CSdlHost.h"
#include "platform/store/CMessageText.h"

#include <cstdio>

int CDesktopStart::Fail(const std::string& strWhy)
{
    std::fprintf(stderr, "starcatch: %s\n", CMessageText::ForTerminal(strWhy).c_str());
    std::string strError;
    // This only decides whether a box can be shown; its own error is dropped, as the real reason
    // is already printed.
    if (m_Host.CheckDisplay(strError))
    {
        m_Host.ShowMessage("Starcatch", "Starcatch cannot start:\n" + strWhy);
    }
    return kExitFailed;
}

bool CDesktopStart::CheckDisplay()
{
    std::string strError;
    if (!m_Host.CheckDisplay(strError))
    {
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        return false;
    }
    return true;
}

bool CDesktopStart::TakeLock(int& nExit)
{
    std::string strError;
    switch (m_Lock.Acquire(CInstanceLock::ProgramKey(), strError))
    {
    case CInstanceLock::EResult::OtherRunning:
        nExit = 0; // the running copy has been asked to come to the front
        return false;
    case CInstanceLock::EResult::NotAnswering:
        nExit = Fail(strError);
        return false;
    case CInstanceLock::EResult::Unavailable:
        std::fprintf(stderr, "starcatch: running without the single-copy check: %s\n",
                     strError.c_str());
        // A lock that cannot be had at all does not stop the game.
        break;
    case CInstanceLock::EResult::Acquired:
        break;
    }
    // The host keeps to our member by pointer, so this object must outlive its use there.
    m_Host.SetInstanceLock(&m_Lock);
    return true;
}
