// The desktop game: one copy per program file and user, in an SDL2 window.
#include "CCommandLine.h"
#include "CStarcatch.h"
#include "host/CInstanceLock.h"
#include "host/CSdlHost.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    int nExit = 0;
    if (CCommandLine::Answer(argc, argv, nExit))
    {
        return nExit;
    }
    std::string strProgram(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", strProgram.data(), strProgram.size() - 1);
    strProgram.resize(n > 0 ? static_cast<size_t>(n) : 0);

    CSdlHost host;
    std::string strError;
    // Before the lock: a copy that can show nothing must not keep the real one from starting.
    if (!host.CheckDisplay(strError))
    {
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        return 1;
    }
    CInstanceLock lock;
    switch (lock.Acquire(strProgram, strError))
    {
    case CInstanceLock::EResult::OtherRunning:
        return 0; // the running copy has been asked to come to the front
    case CInstanceLock::EResult::NotAnswering:
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        return 1;
    case CInstanceLock::EResult::Unavailable:
        std::fprintf(stderr, "starcatch: running without the single-copy check: %s\n",
                     strError.c_str());
        break;
    case CInstanceLock::EResult::Acquired:
        break;
    }
    host.SetInstanceLock(&lock);
    return CStarcatch::Run(host);
}
