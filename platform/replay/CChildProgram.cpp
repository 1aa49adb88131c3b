/*
 * Runs a child program through posix_spawn and collects it by polling waitpid. Start records the
 * process id and sets m_bRunning; Wait is the one place that clears the flag, after keeping the
 * exit code in m_nExitCode. Stop, which the destructor calls too, signals the child and then goes
 * through Wait, so that the child is also reaped.
 */
#include "platform/replay/CChildProgram.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// A child on a POSIX system: posix_spawn, waitpid.

namespace
{
constexpr uint32_t kPollMs = 10;
constexpr uint32_t kStopWaitMs = 5000; // a safety net: the game ends on SIGTERM at once

void SleepMs(uint32_t nMs)
{
    const timespec ts{static_cast<time_t>(nMs / 1000), static_cast<long>(nMs % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

// Owns the spawn attributes for one Start: they are destroyed on every return path, but only if
// their init succeeded. Not copied, since two owners would destroy the same object twice.
struct CSpawnAttr
{
    CSpawnAttr() { m_bOk = posix_spawnattr_init(&m_Attr) == 0; }
    ~CSpawnAttr()
    {
        if (m_bOk)
        {
            posix_spawnattr_destroy(&m_Attr);
        }
    }
    CSpawnAttr(const CSpawnAttr&) = delete;
    CSpawnAttr& operator=(const CSpawnAttr&) = delete;
    posix_spawnattr_t m_Attr{};
    bool m_bOk = false;
};

struct CSpawnActions
{
    CSpawnActions() { m_bOk = posix_spawn_file_actions_init(&m_Actions) == 0; }
    ~CSpawnActions()
    {
        if (m_bOk)
        {
            posix_spawn_file_actions_destroy(&m_Actions);
        }
    }
    CSpawnActions(const CSpawnActions&) = delete;
    CSpawnActions& operator=(const CSpawnActions&) = delete;
    posix_spawn_file_actions_t m_Actions{};
    bool m_bOk = false;
};
} // namespace

std::string CChildProgram::OwnPath()
{
    std::string strBuf(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", strBuf.data(), strBuf.size() - 1);
    if (n <= 0)
    {
        return {};
    }
    // readlink writes no terminating nul, so the returned length alone says where the path ends.
    strBuf.resize(static_cast<size_t>(n));
    return strBuf;
}

CChildProgram::~CChildProgram()
{
    Stop();
}

bool CChildProgram::Start(const std::string& strProgram, const std::vector<std::string>& astrArg,
                          std::string& strError)
{
    std::vector<std::string> astrArgv{strProgram};
    astrArgv.insert(astrArgv.end(), astrArg.begin(), astrArg.end());
    std::vector<char*> alpArgv;
    for (std::string& str : astrArgv)
    {
        // These pointers lead into astrArgv, so its strings must stay unchanged until posix_spawn
        // has been called.
        alpArgv.push_back(str.data());
    }
    alpArgv.push_back(nullptr);
    // The child starts clean: no signal blocked or ignored, and of the descriptors only the
    // standard streams (a lock or a file of ours must not live on in it).
    CSpawnAttr attr;
    CSpawnActions actions;
    sigset_t setNone, setAll;
    sigemptyset(&setNone);
    sigfillset(&setAll);
    if (!attr.m_bOk || !actions.m_bOk ||
        posix_spawnattr_setflags(&attr.m_Attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) !=
            0 ||
        posix_spawnattr_setsigmask(&attr.m_Attr, &setNone) != 0 ||
        posix_spawnattr_setsigdefault(&attr.m_Attr, &setAll) != 0 ||
        posix_spawn_file_actions_addclosefrom_np(&actions.m_Actions, 3) != 0)
    {
        strError = "cannot start " + strProgram + ": " + std::strerror(ENOMEM);
        return false;
    }
    pid_t nPid = 0;
    const int nError = posix_spawn(&nPid, strProgram.c_str(), &actions.m_Actions, &attr.m_Attr,
                                   alpArgv.data(), environ);
    if (nError != 0)
    {
        strError = "cannot start " + strProgram + ": " + std::strerror(nError);
        return false;
    }
    m_nProcess = nPid;
    m_bRunning = true;
    return true;
}

bool CChildProgram::Wait(uint32_t nMilliseconds, int& nCode)
{
    for (uint32_t nWaited = 0; m_bRunning; nWaited += kPollMs)
    {
        int nStatus = 0;
        const pid_t nDone = waitpid(static_cast<pid_t>(m_nProcess), &nStatus, WNOHANG);
        // waitpid gives 0 while the child still runs. EINTR says nothing about the child, so the
        // loop asks again; another error leaves nothing to wait for and counts as ended, with code
        // -1.
        if (nDone == static_cast<pid_t>(m_nProcess) || (nDone < 0 && errno != EINTR))
        {
            m_bRunning = false;
            m_nExitCode = nDone < 0              ? -1
                          : WIFEXITED(nStatus)   ? WEXITSTATUS(nStatus)
                          : WIFSIGNALED(nStatus) ? 128 + WTERMSIG(nStatus)
                                                 : -1;
            break;
        }
        // Tested after waitpid, so a wait of 0 still asks once. nCode is left as it was on this
        // way out.
        if (nWaited >= nMilliseconds)
        {
            return false;
        }
        SleepMs(kPollMs);
    }
    nCode = m_nExitCode;
    return true;
}

void CChildProgram::Stop()
{
    // Once the child is reaped its process id may belong to another process, so it must not be
    // signalled any more.
    if (!m_bRunning)
    {
        return;
    }
    int nCode = 0;
    kill(static_cast<pid_t>(m_nProcess), SIGTERM);
    if (!Wait(kStopWaitMs, nCode))
    {
        kill(static_cast<pid_t>(m_nProcess), SIGKILL);
        // SIGKILL cannot be caught or ignored, so this ends once the child has been reaped.
        while (m_bRunning)
        {
            Wait(kStopWaitMs, nCode);
        }
    }
}
