#include "Starcatch/CStarcatch.h"

#include "Starcatch/CMainWindow.h"
#include "platform/CHost.h"
#include "platform/store/CFileLocator.h"

#ifndef STARCATCH_DATADIR
#define STARCATCH_DATADIR "/usr/local/share/starcatch"
#endif
#ifndef STARCATCH_DATADIR_FROM_BIN
#define STARCATCH_DATADIR_FROM_BIN "../share/starcatch"
#endif

int CStarcatch::Run(CHost& host)
{
    CHost::SetCurrent(&host);
    // Pictures are looked for in the current directory first, then beside the executable,
    // then where an installed game keeps them (relative to the executable, then absolute).
    // Nowhere else: a folder above the program's (for /usr/games, /data) is anyone's.
    CFileLocator::ClearSearchDirs();
    const std::string strExeDir = CFileLocator::GetExecutableDir();
    if (!strExeDir.empty())
    {
        CFileLocator::AddSearchDir(strExeDir);
        CFileLocator::AddSearchDir(strExeDir + "/" STARCATCH_DATADIR_FROM_BIN);
    }
    CFileLocator::AddSearchDir(STARCATCH_DATADIR);
    int nCode;
    {
        CMainWindow window;
        nCode = window.Run();
    }
    CHost::SetCurrent(nullptr);
    return nCode;
}
