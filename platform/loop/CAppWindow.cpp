/*
 * Brackets the game's run between the host's OpenWindow and CloseWindow; GetMyApp gives this
 * object only while RunMain runs, and a non-zero FillWindowOptions leaves before any window opens,
 * with exit code 0.
 */
#include "platform/loop/CAppWindow.h"

#include "platform/CHost.h"

#include <cstdio>

int CAppWindow::Run()
{
    CHost* lpHost = CHost::GetCurrent();
    if (!lpHost)
    {
        std::fputs("starcatch: no host to run on\n", stderr);
        return 1;
    }
    WindowOptions options;
    if (FillWindowOptions(options) != 0)
    {
        return 0;
    }
    if (!lpHost->OpenWindow(options))
    {
        return 1;
    }
    s_lpRunning = this;
    RunMain();
    s_lpRunning = nullptr;
    lpHost->CloseWindow();
    return m_nExitCode;
}

bool CAppWindow::PumpMessages()
{
    CHost* lpHost = CHost::GetCurrent();
    return lpHost && lpHost->PumpEvents();
}
