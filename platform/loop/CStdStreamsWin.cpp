#include "platform/loop/CStdStreams.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <windows.h>

void CStdStreams::OpenClosed()
{
    // Every file in binary mode, as on every other system: no CR is added to a trace or a
    // message, and no picture is read as text.
    _fmode = _O_BINARY;
    // A windows-subsystem program started from the desktop has no standard streams: they are
    // opened on NUL, so that a message written to them goes nowhere instead of failing.
    FILE* const alpStream[] = {stdin, stdout, stderr};
    for (int fd = 0; fd <= 2; ++fd)
    {
        if (_get_osfhandle(fd) < 0)
        {
            s_nFoundClosed |= 1u << fd;
            std::freopen("NUL", fd == 0 ? "rb" : "wb", alpStream[fd]);
        }
        _setmode(fd, _O_BINARY);
    }
}

FILE* CStdStreams::ConsoleOut()
{
    if ((s_nFoundClosed & (1u << 1)) == 0)
    {
        return stdout; // handed over: a pipe, a file, a console program's parent
    }
    // A program of the windows subsystem is given no console; it joins its parent's (one it
    // already has, as Wine gives it, will do as well) and writes there with CR LF.
    static const std::unique_ptr<FILE, int (*)(FILE*)> s_lpConsole(
        []() -> FILE*
        {
            if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
            {
                return nullptr;
            }
            HANDLE h =
                CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE)
            {
                return nullptr;
            }
            const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_TEXT);
            if (fd < 0)
            {
                CloseHandle(h);
                return nullptr;
            }
            FILE* lpFile = _fdopen(fd, "wt");
            if (!lpFile)
            {
                _close(fd);
            }
            return lpFile;
        }(),
        std::fclose);
    return s_lpConsole ? s_lpConsole.get() : stdout;
}
