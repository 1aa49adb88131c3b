#pragma once

#include <string>
#include <sys/types.h>

// Keeps one copy of the game running per program file. The lock is a file named after the
// program's full path ('/' replaced by '+') in a directory private to the user, held with
// flock for the life of the process, so a killed copy never leaves a stale lock. A later copy
// asks the running one to raise its window over a Unix socket beside the lock; requests from
// any other user are refused.
class CInstanceLock
{
  public:
    enum class EResult
    {
        Acquired,     // this is the only copy
        OtherRunning, // another copy runs; it was asked to raise its window
        Unavailable,  // no private directory or lock could be made; run without one
    };

    CInstanceLock() = default;
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;
    ~CInstanceLock();

    EResult Acquire(const std::string& strProgramPath, std::string& strError);
    // True when a raise request from the same user arrived since the last call.
    bool PollRaiseRequest();

    static std::string LockName(const std::string& strProgramPath);
    // XDG_RUNTIME_DIR, else a 0700 directory of the user's own under /tmp, verified first.
    static bool GetPrivateDir(std::string& strDir, std::string& strError);
    static bool IsPeerAllowed(uid_t nPeer, uid_t nSelf) { return nPeer == nSelf; }

  private:
    bool SendRaise() const;

    int m_nLockFd = -1;
    int m_nListenFd = -1;
    std::string m_strSocketPath;
};
