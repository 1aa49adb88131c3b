/*
 * Makes the first process to lock a per-program file the only copy, and turns a later start into a
 * raise request. Acquire finds a private directory, opens the lock file and tries the lock; the
 * winner listens on a Unix socket, the loser calls SendRaise to connect to it. The running copy
 * collects such requests in PollRaiseRequest, which has to be called regularly. Both sides derive
 * the same socket path from the program path, so they need no other exchange.
 */
#include "CInstanceLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// lstat looks at the name itself, so a symbolic link fails even if it points to a good directory.
// Any group or other permission bit fails too: 0700 passes, 0750 does not.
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
} // namespace

CInstanceLock::~CInstanceLock()
{
    // Only a listening copy removes the socket file; one that found another running leaves it
    // alone. The lock is released last, so no new copy can have bound the same path before the
    // unlink.
    if (m_nListenFd >= 0)
    {
        close(m_nListenFd);
        unlink(m_strSocketPath.c_str());
    }
    if (m_nLockFd >= 0)
    {
        close(m_nLockFd); // releases the flock
    }
}

std::string CInstanceLock::LockName(const std::string& strProgramPath)
{
    std::string s = strProgramPath;
    for (char& c : s)
    {
        if (c == '/')
        {
            c = '+';
        }
    }
    // A file name may hold 255 bytes; keep long paths unique by their hash.
    if (s.size() > 200)
    {
        // At most 180 + 1 + 16 = 197 characters, which leaves room for ".lock". The hash covers
        // the whole path, so paths that share their last 180 characters still get different names.
        s = s.substr(s.size() - 180) + "-" + HashName(strProgramPath);
    }
    return s;
}

bool CInstanceLock::GetPrivateDir(std::string& strDir, std::string& strError)
{
    const char* lpRuntime = std::getenv("XDG_RUNTIME_DIR");
    // A failed check here leaves its text in strError even if the fallback then succeeds, so the
    // text counts only when the result is a failure.
    if (lpRuntime && lpRuntime[0] == '/' && IsPrivateDir(lpRuntime, strError))
    {
        strDir = lpRuntime;
        return true;
    }
    strDir = "/tmp/starcatch-" + std::to_string(geteuid());
    // An existing directory is accepted at this point because an earlier run may have made it; the
    // check below decides whether it is ours and private.
    if (mkdir(strDir.c_str(), 0700) != 0 && errno != EEXIST)
    {
        strError = strDir + ": " + std::strerror(errno);
        return false;
    }
    return IsPrivateDir(strDir, strError);
}

CInstanceLock::EResult CInstanceLock::Acquire(const std::string& strProgramPath,
                                              std::string& strError)
{
    std::string strDir;
    if (!GetPrivateDir(strDir, strError))
    {
        return EResult::Unavailable;
    }
    std::string strName = LockName(strProgramPath);
    std::string strLock = strDir + "/" + strName + ".lock";
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after this process ends.
    m_nLockFd = open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_nLockFd < 0)
    {
        strError = strLock + ": " + std::strerror(errno);
        return EResult::Unavailable;
    }
    // sun_path holds only 108 bytes, so the socket is named by a hash of the lock name.
    m_strSocketPath = strDir + "/starcatch-" + HashName(strName) + ".sock";
    // LOCK_NB makes a later copy fail at once instead of waiting for the first to exit. The socket
    // path is set before this because both outcomes use it.
    if (flock(m_nLockFd, LOCK_EX | LOCK_NB) != 0)
    {
        close(m_nLockFd);
        m_nLockFd = -1;
        if (errno != EWOULDBLOCK)
        {
            strError = strLock + ": " + std::strerror(errno);
            return EResult::Unavailable;
        }
        SendRaise();
        return EResult::OtherRunning;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with 108 bytes, a path of 107 characters passes and
    // one of 108 does not.
    if (m_strSocketPath.size() >= sizeof addr.sun_path)
    {
        return EResult::Acquired; // no raise channel, but still the only copy
    }
    std::memcpy(addr.sun_path, m_strSocketPath.c_str(), m_strSocketPath.size() + 1);
    unlink(m_strSocketPath.c_str()); // a killed copy's socket; we hold the lock now
    m_nListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Without a socket only the raise channel is lost; the lock is still held, so the result stays
    // Acquired.
    if (m_nListenFd >= 0 &&
        (bind(m_nListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
         chmod(m_strSocketPath.c_str(), 0600) != 0 || listen(m_nListenFd, 4) != 0))
    {
        close(m_nListenFd);
        m_nListenFd = -1;
    }
    return EResult::Acquired;
}

bool CInstanceLock::SendRaise() const
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (m_strSocketPath.size() >= sizeof addr.sun_path)
    {
        return false;
    }
    std::memcpy(addr.sun_path, m_strSocketPath.c_str(), m_strSocketPath.size() + 1);
    // The running copy may be a moment away from listening if both started together.
    for (int nTry = 0; nTry < 20; ++nTry)
    {
        // Each try takes a new socket, since one whose connect failed cannot be relied on for
        // another. Twenty tries 50 ms apart give up after about a second.
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            return false;
        }
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        {
            bool bOk = write(fd, "raise\n", 6) == 6;
            close(fd);
            return bOk;
        }
        close(fd);
        usleep(50 * 1000);
    }
    return false;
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
        // Takes every waiting connection, so several requests since the last call become a single
        // true.
        int fd = accept4(m_nListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            break;
        }
        ucred cred{};
        socklen_t nLen = sizeof cred;
        // The kernel supplies the peer's user id, so it does not depend on anything the peer
        // sends.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &nLen) == 0 &&
            IsPeerAllowed(cred.uid, geteuid()))
        {
            char acBuf[16] = {};
            // The request is sent whole before the peer closes; wait briefly for it.
            for (int nTry = 0; nTry < 10; ++nTry)
            {
                // One byte is held back so that the buffer stays zero-terminated. A silent peer
                // delays the caller by about ten milliseconds at most.
                ssize_t n = read(fd, acBuf, sizeof acBuf - 1);
                if (n > 0)
                {
                    bRaise = bRaise || std::strncmp(acBuf, "raise", 5) == 0;
                    break;
                }
                if (n == 0 || (errno != EAGAIN && errno != EINTR))
                {
                    break;
                }
                usleep(1000);
            }
        }
        close(fd);
    }
    return bRaise;
}
