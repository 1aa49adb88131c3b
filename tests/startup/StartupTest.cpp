// The desktop game and the runner started as a user starts them, in a fresh directory.
#include "CTempDir.h"
#include "host/CInstanceLock.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
struct CResult
{
    int nExit = -1; // -1: killed by the watchdog
    std::string strStderr;
};

// Runs a program in strDir with the environment changes given ("NAME=value" sets, "NAME"
// removes); a run past nWatchdogSeconds is killed and counts as a hang.
CResult Start(const std::vector<std::string>& astrArgv, const std::string& strDir,
              const std::vector<std::string>& astrEnv, int nWatchdogSeconds = 30)
{
    int aErr[2];
    if (pipe2(aErr, O_CLOEXEC) != 0)
    {
        return {};
    }
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(aErr[1], 2);
        int nNull = open("/dev/null", O_RDWR);
        dup2(nNull, 0);
        dup2(nNull, 1);
        if (chdir(strDir.c_str()) != 0)
        {
            _exit(126);
        }
        for (const auto& e : astrEnv)
        {
            auto nEq = e.find('=');
            if (nEq == std::string::npos)
            {
                unsetenv(e.c_str());
            }
            else
            {
                setenv(e.substr(0, nEq).c_str(), e.substr(nEq + 1).c_str(), 1);
            }
        }
        std::vector<char*> argv;
        for (const auto& a : astrArgv)
        {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(aErr[1]);
    CResult r;
    const auto nStart = std::chrono::steady_clock::now();
    for (;;)
    {
        pollfd pfd{aErr[0], POLLIN, 0};
        poll(&pfd, 1, 100);
        if (pfd.revents & (POLLIN | POLLHUP))
        {
            char acBuf[4096];
            ssize_t n = read(aErr[0], acBuf, sizeof acBuf);
            if (n > 0)
            {
                r.strStderr.append(acBuf, static_cast<size_t>(n));
                continue;
            }
            break;
        }
        if (std::chrono::steady_clock::now() - nStart > std::chrono::seconds(nWatchdogSeconds))
        {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(aErr[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    r.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return r;
}

std::string Game()
{
    char acBuf[PATH_MAX];
    return realpath(STARCATCH_GAME, acBuf) ? acBuf : STARCATCH_GAME;
}
} // namespace

TEST(Startup, WithoutADisplayTheGameSaysSoAndLeavesNoLockBehind)
{
    const struct
    {
        const char* lpName;
        std::vector<std::string> astrEnv;
        const char* lpMessage;
    } aCase[] = {
        {"no display at all",
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         "starcatch: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"a display with no server",
         {"DISPLAY=:87", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         "starcatch: cannot open a window: "},
    };
    for (const auto& c : aCase)
    {
        CTempDir cwd, runtime;
        chmod(runtime.Path().c_str(), 0700);
        auto astrEnv = c.astrEnv;
        astrEnv.push_back("XDG_RUNTIME_DIR=" + runtime.Path());
        const CResult r = Start({Game()}, cwd.Path(), astrEnv);
        EXPECT_NE(r.nExit, 0) << c.lpName << ": " << r.strStderr;
        EXPECT_NE(r.nExit, -1) << c.lpName << ": the game ran on unseen";
        EXPECT_EQ(r.strStderr.rfind(c.lpMessage, 0), 0u) << c.lpName << ": " << r.strStderr;
        EXPECT_FALSE(std::filesystem::exists(cwd.File("Starcatch.ini"))) << c.lpName;
        // The real desktop start that follows is not turned away.
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        CInstanceLock lock;
        std::string strError;
        EXPECT_EQ(lock.Acquire(Game(), strError), CInstanceLock::EResult::Acquired) << c.lpName;
        unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST(Startup, AFailedProgressWriteIsReportedOncePerRun)
{
    CTempDir cwd;
    std::filesystem::copy(STARCATCH_DATA_DIR, cwd.File("data"));
    std::ofstream(cwd.File("Starcatch.ini")) << "[Info]\nPlayMaxStage=-3\n";
    // Read-only, so the repair of the value, tried on every title frame, is refused, root or not.
    chmod(cwd.File("Starcatch.ini").c_str(), 0444);
    const CResult r = Start({STARCATCH_HEADLESS, "--frames", "60"}, cwd.Path(), {});
    EXPECT_EQ(r.nExit, 0) << r.strStderr;
    EXPECT_EQ(r.strStderr, "starcatch: progress is not saved: " + cwd.File("Starcatch.ini") +
                               ": the file is read-only\n");
    EXPECT_EQ(cwd.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=-3\n");
}
