#pragma once

#include <string>

// Keeps one copy of the game running per program file and user. The lock is a file named after
// the program's full path in a directory private to the user, held with flock for the life of
// the process, so a killed copy never leaves a stale lock; it also holds the owner's process
// id. A later copy asks the running one to raise its window over a Unix socket beside the
// lock and waits a bounded time for its answer; requests from any other user are refused.
class CInstanceLock
{
  public:
    enum class EResult
    {
        Acquired,     // this is the only copy
        OtherRunning, // another copy runs and has agreed to raise its window
        NotAnswering, // another copy holds the lock but did not answer in time
        Unavailable,  // no private directory or lock could be made; run without one
    };

    // How long a later copy waits in all for the running one to take its request.
    static constexpr int kRaiseTimeoutMs = 1000;

    CInstanceLock() = default;
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;
    ~CInstanceLock();

    // strError holds the reason for NotAnswering and Unavailable.
    EResult Acquire(const std::string& strProgramPath, std::string& strError);
    // True when a raise request from the same user arrived since the last call; each such
    // request is answered, so its sender knows it was taken.
    bool PollRaiseRequest();

    // The path with '%' and '+' escaped and then each '/' made a '+': no two paths share a name.
    static std::string LockName(const std::string& strProgramPath);
    // What names the running program file (strExeLink: /proc/self/exe, or another process's):
    // its full path, or where the kernel cannot give a path that long (over PATH_MAX), its
    // device and inode, so that no two program files share a lock.
    static std::string ProgramKey(const std::string& strExeLink = "/proc/self/exe");
    // The places for the lock, in order: XDG_RUNTIME_DIR, else a 0700 directory of the user's
    // own under /tmp, else one in the user's cache folder; each verified (and the last two
    // made) before it is used. GetPrivateDir gives place nPlace (0 to kPlaces - 1), or false
    // with the reason where it cannot be used; without nPlace, the first that can.
    static constexpr int kPlaces = 3;
    static bool GetPrivateDir(int nPlace, std::string& strDir, std::string& strError);
    static bool GetPrivateDir(std::string& strDir, std::string& strError);
    static bool IsPeerAllowed(unsigned long nPeer, unsigned long nSelf) { return nPeer == nSelf; }

  private:
    // Takes or finds the lock in one place; Unavailable when the lock cannot be made there.
    EResult AcquireIn(const std::string& strDir, const std::string& strName, std::string& strError);
    // The socket's path as bind and connect take it: sun_path holds only 108 bytes, so a
    // longer one goes through the directory's descriptor (/proc/self/fd/N/NAME).
    std::string SocketPath() const;
    bool SendRaise() const;
    long ReadOwnerPid(int nFd) const;
    void Release();

    int m_nLockFd = -1;
    int m_nListenFd = -1;
    int m_nDirFd = -1;
    void* m_lpMutex = nullptr; // Windows' named mutex (CInstanceLockWin.cpp)
    std::string m_strDir;
    std::string m_strSocketName;
};
