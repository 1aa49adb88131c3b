#include "platform/loop/CStdStreams.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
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

void CStdStreams::UseParentConsole()
{
    constexpr unsigned kOutAndError = (1u << 1) | (1u << 2);
    // Streams handed over (a pipe, a file) stay where they go; the console is asked for only
    // when one of them was missing, and is there only when the parent has one.
    if ((s_nFoundClosed & kOutAndError) == 0 || !AttachConsole(ATTACH_PARENT_PROCESS))
    {
        return;
    }
    FILE* const alpStream[] = {stdin, stdout, stderr};
    for (int fd = 1; fd <= 2; ++fd)
    {
        if (s_nFoundClosed & (1u << fd))
        {
            std::fflush(alpStream[fd]);
            std::freopen("CONOUT$", "wt", alpStream[fd]); // CR LF, as a console shows lines
        }
    }
}
