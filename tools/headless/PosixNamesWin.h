#pragma once
// The runner's few POSIX names that mingw-w64 spells otherwise, given to CHeadlessRunner.cpp by
// the Windows build alone: Windows' descriptors are not inherited by default and it has no
// controlling terminals, its mkdir takes no mode, and names beyond the ANSI code page reach
// it only through the wide calls.
#include "platform/store/CWinText.h"

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#define O_CLOEXEC 0
#define O_NOCTTY 0

inline int mkdir(const char* lpPath, int)
{
    return _wmkdir(CWinText::Wide(lpPath).c_str());
}

// What the runner asks of stat: the kind of file, and its size.
inline int StatWide(const char* lpPath, struct stat* lpStat)
{
    struct _stat64 st
    {
    };
    if (_wstat64(CWinText::Wide(lpPath).c_str(), &st) != 0)
    {
        return -1;
    }
    *lpStat = {};
    lpStat->st_mode = st.st_mode;
    lpStat->st_size = static_cast<decltype(lpStat->st_size)>(st.st_size);
    return 0;
}
#define stat(path, st) StatWide(path, st)
