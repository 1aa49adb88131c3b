#pragma once
// The runner's few POSIX names that mingw-w64 spells otherwise, given to CHeadlessRunner.cpp by
// the Windows build alone: Windows' descriptors are not inherited by default and it has no
// controlling terminals, and its mkdir takes no mode.
#include <fcntl.h>
#include <direct.h>
#include <io.h>

#define O_CLOEXEC 0
#define O_NOCTTY 0

inline int mkdir(const char* lpPath, int)
{
    return _mkdir(lpPath);
}
