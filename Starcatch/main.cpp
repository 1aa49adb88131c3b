// The desktop game: one copy per program file and user, in an SDL2 window.
#include "Starcatch/CCommandLine.h"
#include "Starcatch/CStarcatch.h"
#include "platform/host/sdl/CInstanceLock.h"
#include "platform/host/sdl/CSdlHost.h"
#include "platform/loop/CStdStreams.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
constexpr const char* kStartupError = "--startup-error";
} // namespace

int main(int argc, char** argv)
{
    CStdStreams::OpenClosed();
    int nExit = 0;
    if (CCommandLine::Answer(argc, argv, nExit))
    {
        return nExit;
    }
    const std::string strProgram = CInstanceLock::ProgramKey();

    CSdlHost host;
    std::string strError;
    // The menu's launcher has no terminal to speak to: it hands what stops the start to the
    // game, which says it where the player looks.
    if (argc == 3 && std::string(argv[1]) == kStartupError)
    {
        std::fprintf(stderr, "starcatch: %s\n", argv[2]);
        if (host.CheckDisplay(strError))
        {
            host.ShowMessage("Starcatch", std::string("Starcatch cannot start:\n") + argv[2]);
        }
        return 1;
    }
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
        // Started from a menu, the player sees no standard error.
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        host.ShowMessage("Starcatch", strError);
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
