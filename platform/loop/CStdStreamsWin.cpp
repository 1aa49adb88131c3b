#include "platform/loop/CStdStreams.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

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
            std::freopen("NUL", fd == 0 ? "rb" : "wb", alpStream[fd]);
        }
        _setmode(fd, _O_BINARY);
    }
}

std::vector<std::string> CStdStreams::Arguments(int argc, const char* const* argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}
