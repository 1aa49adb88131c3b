#include "platform/host/sdl/CInstanceLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
bool IsPrivateDir(const std::string& strDir, std::string& strError)
{
    struct stat st
    {
    };
    if (lstat(strDir.c_str(), &st) != 0)
    {
        strError = strDir + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
    {
        strError = strDir + " is not a private directory of this user";
        return false;
    }
    return true;
}

// Makes strDir (mode 0700) unless it exists, then checks that it is ours alone.
bool MakePrivateDir(const std::string& strDir, std::string& strError)
{
    if (mkdir(strDir.c_str(), 0700) != 0 && errno != EEXIST)
    {
        strError = strDir + ": " + std::strerror(errno);
        return false;
    }
    return IsPrivateDir(strDir, strError);
}

std::string HomeDir()
{
    const char* lpHome = std::getenv("HOME");
    if (lpHome && lpHome[0] == '/')
    {
        return lpHome;
    }
    const passwd* lpUser = getpwuid(geteuid());
    return lpUser && lpUser->pw_dir && lpUser->pw_dir[0] == '/' ? lpUser->pw_dir : "";
}

std::string HashName(const std::string& s)
{
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (char c : s)
    {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char acBuf[32];
    std::snprintf(acBuf, sizeof acBuf, "%016llx", static_cast<unsigned long long>(h));
    return acBuf;
}

int64_t NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

bool SocketAddress(const std::string& strPath, sockaddr_un& addr)
{
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    if (strPath.size() >= sizeof addr.sun_path)
    {
        return false;
    }
    std::memcpy(addr.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}
} // namespace

CInstanceLock::~CInstanceLock()
{
    Release();
}

void CInstanceLock::Release()
{
    if (m_nListenFd >= 0)
    {
        close(m_nListenFd);
        m_nListenFd = -1;
        unlinkat(m_nDirFd, m_strSocketName.c_str(), 0);
    }
    if (m_nDirFd >= 0)
    {
        close(m_nDirFd);
        m_nDirFd = -1;
    }
    if (m_nLockFd >= 0)
    {
        close(m_nLockFd); // releases the flock
        m_nLockFd = -1;
    }
}

std::string CInstanceLock::LockName(const std::string& strProgramPath)
{
    std::string s;
    for (char c : strProgramPath)
    {
        switch (c)
        {
        case '%':
            s += "%25";
            break;
        case '+':
            s += "%2B";
            break;
        case '/':
            s += '+';
            break;
        default:
            s += c;
        }
    }
    // A file name may hold 255 bytes; keep long paths unique by their hash.
    if (s.size() > 200)
    {
        s = s.substr(s.size() - 180) + "-" + HashName(strProgramPath);
    }
    return s;
}

std::string CInstanceLock::ProgramKey(const std::string& strExeLink)
{
    std::string strPath(256, '\0');
    for (;;)
    {
        const ssize_t n = readlink(strExeLink.c_str(), strPath.data(), strPath.size());
        if (n < 0)
        {
            break;
        }
        if (static_cast<size_t>(n) < strPath.size())
        {
            strPath.resize(static_cast<size_t>(n));
            return strPath;
        }
        strPath.resize(strPath.size() * 2); // it may have been cut: try again with more room
    }
    // Past PATH_MAX the kernel gives no path; the file itself still has its identity. A path
    // never starts with '@', so no path names the same lock.
    struct stat st
    {
    };
    if (stat(strExeLink.c_str(), &st) != 0)
    {
        return {};
    }
    std::string strKey = "@";
    strKey += std::to_string(st.st_dev);
    strKey += ':';
    strKey += std::to_string(st.st_ino);
    return strKey;
}

bool CInstanceLock::GetPrivateDir(std::string& strDir, std::string& strError)
{
    std::string strWhy;
    for (int nPlace = 0; nPlace < kPlaces; ++nPlace)
    {
        if (GetPrivateDir(nPlace, strDir, strWhy))
        {
            return true;
        }
        strError += (strError.empty() ? "" : "; ") + strWhy;
    }
    return false;
}

bool CInstanceLock::GetPrivateDir(int nPlace, std::string& strDir, std::string& strError)
{
    if (nPlace == 0)
    {
        const char* lpRuntime = std::getenv("XDG_RUNTIME_DIR");
        if (!lpRuntime || lpRuntime[0] != '/')
        {
            strError = "XDG_RUNTIME_DIR is not set";
            return false;
        }
        strDir = lpRuntime;
        return IsPrivateDir(strDir, strError);
    }
    if (nPlace == 1)
    {
        strDir = "/tmp/starcatch-" + std::to_string(geteuid());
        return MakePrivateDir(strDir, strError);
    }
    // Anyone may take that name in /tmp first; the user's own cache folder is out of reach
    // of other users, so the check cannot be switched off from outside.
    std::string strCache;
    const char* lpCache = std::getenv("XDG_CACHE_HOME");
    if (lpCache && lpCache[0] == '/')
    {
        strCache = lpCache;
    }
    else if (std::string strHome = HomeDir(); !strHome.empty())
    {
        strCache = strHome + "/.cache";
    }
    if (strCache.empty())
    {
        strError = "there is no home directory";
        return false;
    }
    if (mkdir(strCache.c_str(), 0700) != 0 && errno != EEXIST)
    {
        strError = strCache + ": " + std::strerror(errno);
        return false;
    }
    strDir = strCache + "/starcatch";
    return MakePrivateDir(strDir, strError);
}

long CInstanceLock::ReadOwnerPid(int nFd) const
{
    char acBuf[32] = {};
    ssize_t n = pread(nFd, acBuf, sizeof acBuf - 1, 0);
    return n > 0 ? std::strtol(acBuf, nullptr, 10) : 0;
}

std::string CInstanceLock::SocketPath() const
{
    const std::string strPath = m_strDir + "/" + m_strSocketName;
    return strPath.size() < sizeof(sockaddr_un::sun_path)
               ? strPath
               : "/proc/self/fd/" + std::to_string(m_nDirFd) + "/" + m_strSocketName;
}

CInstanceLock::EResult CInstanceLock::Acquire(const std::string& strProgramPath,
                                              std::string& strError)
{
    const std::string strName = LockName(strProgramPath);
    // Any place where the lock cannot be made (not private, not writable, full) gives way to
    // the next: a copy that ran without the check beside another would run twice.
    std::string strWhy;
    for (int nPlace = 0; nPlace < kPlaces; ++nPlace)
    {
        std::string strDir, strPlaceError;
        if (GetPrivateDir(nPlace, strDir, strPlaceError))
        {
            const EResult e = AcquireIn(strDir, strName, strPlaceError);
            if (e != EResult::Unavailable)
            {
                strError = strPlaceError;
                return e;
            }
        }
        strWhy += (strWhy.empty() ? "" : "; ") + strPlaceError;
    }
    strError = strWhy;
    return EResult::Unavailable;
}

CInstanceLock::EResult CInstanceLock::AcquireIn(const std::string& strDir,
                                                const std::string& strName, std::string& strError)
{
    Release();
    std::string strLock = strDir + "/" + strName + ".lock";
    m_nLockFd = open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_nDirFd = open(strDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_nLockFd < 0 || m_nDirFd < 0)
    {
        strError = strLock + ": " + std::strerror(errno);
        Release();
        return EResult::Unavailable;
    }
    m_strDir = strDir;
    // The socket is named by a hash of the lock name, which may be long.
    m_strSocketName = "starcatch-" + HashName(strName) + ".sock";
    if (flock(m_nLockFd, LOCK_EX | LOCK_NB) != 0)
    {
        const int nError = errno;
        if (nError != EWOULDBLOCK)
        {
            strError = strLock + ": " + std::strerror(nError);
            Release();
            return EResult::Unavailable;
        }
        const bool bTaken = SendRaise();
        const long nPid = ReadOwnerPid(m_nLockFd);
        Release();
        if (bTaken)
        {
            return EResult::OtherRunning;
        }
        strError = "Starcatch is already running (process " +
                   (nPid > 0 ? std::to_string(nPid) : std::string("unknown")) +
                   ") but does not answer";
        return EResult::NotAnswering;
    }
    // The owner's process id, for the message of a later copy that gets no answer.
    const std::string strPid = std::to_string(getpid()) + "\n";
    if (ftruncate(m_nLockFd, 0) != 0 ||
        pwrite(m_nLockFd, strPid.data(), strPid.size(), 0) != static_cast<ssize_t>(strPid.size()))
    {
        // Only the message of a later copy loses the number; the lock itself holds.
    }
    sockaddr_un addr{};
    if (!SocketAddress(SocketPath(), addr))
    {
        return EResult::Acquired; // no raise channel, but still the only copy
    }
    unlinkat(m_nDirFd, m_strSocketName.c_str(), 0); // a killed copy's socket; the lock is ours
    m_nListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_nListenFd >= 0 &&
        (bind(m_nListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
         fchmodat(m_nDirFd, m_strSocketName.c_str(), 0600, 0) != 0 || listen(m_nListenFd, 4) != 0))
    {
        close(m_nListenFd);
        m_nListenFd = -1;
    }
    return EResult::Acquired;
}

bool CInstanceLock::SendRaise() const
{
    sockaddr_un addr{};
    if (!SocketAddress(SocketPath(), addr))
    {
        return false;
    }
    // Nothing here blocks: a stopped copy, or one whose queue is full, must not hold this one
    // up past the deadline.
    const int64_t nDeadline = NowMs() + kRaiseTimeoutMs;
    for (;;)
    {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            return false;
        }
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        {
            if (send(fd, "raise\n", 6, MSG_NOSIGNAL) != 6)
            {
                close(fd);
                return false;
            }
            char acBuf[8] = {};
            size_t nGot = 0;
            for (;;)
            {
                const int64_t nLeft = nDeadline - NowMs();
                pollfd pfd{fd, POLLIN, 0};
                if (nLeft <= 0 || poll(&pfd, 1, static_cast<int>(nLeft)) <= 0)
                {
                    break; // no answer in time (EINTR counts as none)
                }
                ssize_t n = recv(fd, acBuf + nGot, sizeof acBuf - 1 - nGot, 0);
                if (n <= 0)
                {
                    break;
                }
                nGot += static_cast<size_t>(n);
                if (std::memchr(acBuf, '\n', nGot) || nGot == sizeof acBuf - 1)
                {
                    break;
                }
            }
            close(fd);
            return std::strncmp(acBuf, "ok\n", 3) == 0;
        }
        close(fd);
        // The running copy may be a moment away from listening if both started together,
        // or its queue is full: try again until the deadline.
        if (NowMs() + 20 >= nDeadline)
        {
            return false;
        }
        usleep(20 * 1000);
    }
}

bool CInstanceLock::PollRaiseRequest()
{
    if (m_nListenFd < 0)
    {
        return false;
    }
    bool bRaise = false;
    for (;;)
    {
        int fd = accept4(m_nListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            break;
        }
        ucred cred{};
        socklen_t nLen = sizeof cred;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &nLen) == 0 &&
            IsPeerAllowed(cred.uid, geteuid()))
        {
            char acBuf[16] = {};
            // The request is sent right after connecting; wait briefly for it.
            pollfd pfd{fd, POLLIN, 0};
            if (poll(&pfd, 1, 10) > 0 && recv(fd, acBuf, sizeof acBuf - 1, 0) > 0 &&
                std::strncmp(acBuf, "raise", 5) == 0)
            {
                bRaise = true;
                send(fd, "ok\n", 3, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        close(fd);
    }
    return bRaise;
}
