#include "platform/loop/CStdStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void CStdStreams::OpenClosed()
{
    for (int fd = 0; fd <= 2; ++fd)
    {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
        {
            continue;
        }
        // The lowest free descriptor is this one, as the lower ones are open by now.
        const int nNull = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (nNull >= 0 && nNull != fd)
        {
            dup2(nNull, fd);
            close(nNull);
        }
    }
}

FILE* CStdStreams::ConsoleOut()
{
    return stdout; // a terminal's program has the streams it was started with
}
