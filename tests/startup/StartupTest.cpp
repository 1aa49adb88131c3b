// The desktop game and the runner started as a user starts them, in a fresh directory.
#include "platform/host/sdl/CInstanceLock.h"
#include "tests/CSmallDisk.h"
#include "tests/CTempDir.h"

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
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
// removes), and with the standard descriptors in anClose closed; a run past nWatchdogSeconds
// is killed and counts as a hang.
CResult Start(const std::vector<std::string>& astrArgv, const std::string& strDir,
              const std::vector<std::string>& astrEnv, int nWatchdogSeconds = 30,
              const std::vector<int>& anClose = {})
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
        // The pipe stays open elsewhere, so its end still tells when the program has exited.
        dup2(aErr[1], 100);
        for (int fd : anClose)
        {
            close(fd);
        }
        close(nNull);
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

// True when something accepts connections at the address.
bool Answers(int nFamily, const sockaddr* lpAddr, socklen_t nLen)
{
    const int fd = socket(nFamily, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return false;
    }
    const bool bAnswers = connect(fd, lpAddr, nLen) == 0;
    close(fd);
    return bAnswers;
}

// A display number no X server holds now: no lock file, and neither its sockets (the path,
// the abstract name Xlib tries first) nor its TCP port answer. Another machine's server
// could otherwise take the game's window and keep it running.
std::string FreeDisplay()
{
    for (int n = 100 + getpid() % 400;; ++n)
    {
        const std::string strSocket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
            std::filesystem::exists(strSocket))
        {
            continue;
        }
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        std::memcpy(un.sun_path + 1, strSocket.data(), strSocket.size());
        const auto nUnLen =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + strSocket.size());
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = htons(static_cast<uint16_t>(6000 + n));
        in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (!Answers(AF_UNIX, reinterpret_cast<const sockaddr*>(&un), nUnLen) &&
            !Answers(AF_INET, reinterpret_cast<const sockaddr*>(&in), sizeof in))
        {
            return ":" + std::to_string(n);
        }
    }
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
         {"DISPLAY=" + FreeDisplay(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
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

TEST(Startup, ClosedStandardStreamsGetNothingOfTheRunsOutput)
{
    CTempDir cwd;
    std::filesystem::copy(STARCATCH_DATA_DIR, cwd.File("data"));
    // A read-only progress file makes the runner say something on standard error.
    std::ofstream(cwd.File("Starcatch.ini")) << "[Info]\nPlayMaxStage=-3\n";
    chmod(cwd.File("Starcatch.ini").c_str(), 0444);
    for (const std::vector<int>& anClose : {std::vector<int>{2}, std::vector<int>{0, 1, 2}})
    {
        const CResult r = Start({STARCATCH_HEADLESS, "--frames", "3", "--trace", "trace.jsonl"},
                                cwd.Path(), {}, 30, anClose);
        EXPECT_EQ(r.nExit, 0) << anClose.size();
        std::ifstream in(cwd.File("trace.jsonl"));
        int nLines = 0;
        for (std::string strLine; std::getline(in, strLine); ++nLines)
        {
            EXPECT_EQ(strLine.rfind("{\"frame\":", 0), 0u) << strLine;
        }
        EXPECT_EQ(nLines, 3);
    }
}

TEST(Startup, AnOutputThatCannotBeWrittenWholeFailsTheRunAndSaysWhich)
{
    CTempDir cwd;
    std::filesystem::copy(STARCATCH_DATA_DIR, cwd.File("data"));
    std::filesystem::create_directories(cwd.File("dump/frame-00002.png"));
    const struct
    {
        const char* lpName;
        std::vector<std::string> astrArg;
        std::string strMessage;
    } aCase[] = {
        {"a trace on a full device",
         {"--trace", "/dev/full"},
         "starcatch-headless: cannot write trace /dev/full: " + std::string(std::strerror(ENOSPC))},
        {"a dump that cannot be made",
         {"--dump", "dump"},
         "starcatch-headless: cannot write frame dump dump/frame-00002.png: " +
             std::string(std::strerror(EISDIR))},
    };
    for (const auto& c : aCase)
    {
        std::vector<std::string> astrArgv{STARCATCH_HEADLESS, "--frames", "7"};
        astrArgv.insert(astrArgv.end(), c.astrArg.begin(), c.astrArg.end());
        const CResult r = Start(astrArgv, cwd.Path(), {});
        EXPECT_EQ(r.nExit, 1) << c.lpName;
        EXPECT_EQ(r.strStderr, c.strMessage + "\n") << c.lpName;
    }
    // A disk that fills up part of the way through: the trace is cut, and the run says so.
    CTempDir small;
    OnSmallDisk(small.Path(), 24,
                [&]
                {
                    const CResult r = Start(
                        {STARCATCH_HEADLESS, "--frames", "7", "--trace", small.File("trace.jsonl")},
                        cwd.Path(), {});
                    EXPECT_EQ(r.nExit, 1);
                    EXPECT_EQ(r.strStderr, "starcatch-headless: cannot write trace " +
                                               small.File("trace.jsonl") + ": " +
                                               std::strerror(ENOSPC) + "\n");
                });
}

TEST(Startup, PicturesComeOnlyFromTheCurrentDirectoryTheProgramsFolderAndTheDataDirectory)
{
    // An installed tree, moved: root/tree/bin/starcatch-headless with its pictures in
    // root/tree/share/starcatch. Folders above the program's (for /usr/games, /usr and /)
    // belong to anyone and hold pictures that are not the game's.
    CTempDir root, cwd;
    const std::string strBin = root.File("tree/bin");
    const std::string strData = strBin + "/" STARCATCH_DATADIR_FROM_BIN "/data";
    std::filesystem::create_directories(strBin);
    std::filesystem::create_directories(strData);
    std::filesystem::copy_file(STARCATCH_HEADLESS, strBin + "/starcatch-headless");
    for (const char* lpFile : {"ball.bmp", "title.bmp", "star.bmp"})
    {
        std::filesystem::copy_file(std::string(STARCATCH_DATA_DIR) + "/" + lpFile,
                                   strData + "/" + lpFile);
    }
    for (const std::string& strDir : {root.File("data"), root.File("tree/data")})
    {
        std::filesystem::create_directories(strDir);
        std::ofstream(strDir + "/ball.bmp") << "not a picture";
    }
    const CResult r = Start({strBin + "/starcatch-headless", "--frames", "2"}, cwd.Path(), {});
    EXPECT_EQ(r.nExit, 0) << r.strStderr;
    EXPECT_EQ(r.strStderr, "");
}
