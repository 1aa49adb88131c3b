#include "platform/store/CSafeFile.h"

#include "platform/store/CFileLocator.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool WriteAllAt(int fd, const std::string& strData, size_t nFrom)
{
    size_t nDone = nFrom;
    while (nDone < strData.size())
    {
        ssize_t n =
            pwrite(fd, strData.data() + nDone, strData.size() - nDone, static_cast<off_t>(nDone));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            if (n == 0)
            {
                errno = ENOSPC;
            }
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
}

std::string Reason(const std::string& strWhat)
{
    return strWhat + ": " + std::strerror(errno);
}

// An in-place writer holds the file's own lock for the whole read, change and write, and a
// reader holds it shared, so each sees the file whole. A holder that never lets go (a stopped
// program) must not stop the game: after a bounded wait (nTries of 5 ms) the read goes on
// without the lock, and the write gives up.
constexpr int kWriterTries = 200;
constexpr int kReaderTries = 20;

bool LockFile(int fd, int nOperation, int nTries)
{
    for (int nTry = 0; nTry < nTries; ++nTry)
    {
        if (flock(fd, nOperation | LOCK_NB) == 0)
        {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
        {
            return false;
        }
        usleep(5000);
    }
    return false;
}

bool ReadFd(int fd, uint64_t nMaxSize, std::string& strData, std::string& strWhy)
{
    struct stat st
    {
    };
    if (fstat(fd, &st) != 0)
    {
        strWhy = Reason("cannot look at it");
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > nMaxSize)
    {
        strWhy = CSafeFile::TooLarge(static_cast<uint64_t>(st.st_size), nMaxSize);
        return false;
    }
    strData.assign(static_cast<size_t>(st.st_size), '\0');
    size_t nDone = 0;
    while (nDone < strData.size())
    {
        ssize_t n =
            pread(fd, strData.data() + nDone, strData.size() - nDone, static_cast<off_t>(nDone));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            strWhy = Reason("cannot read it");
            return false;
        }
        if (n == 0)
        {
            break;
        }
        nDone += static_cast<size_t>(n);
    }
    strData.resize(nDone);
    return true;
}
} // namespace

// The way the Windows service writes, over the old bytes and then cut to length, which keeps
// the file's inode, links, owner and mode; a crash in the middle can still leave it damaged.
// The new length is reserved before any old byte is touched: on a full disk the old file stays
// as it was.
CSafeFile::EWrite CSafeFile::WriteInPlace(const std::string& strTarget, uint64_t nMaxSize,
                                          const FEdit& edit, std::string& strWhy)
{
    int fd = open(strTarget.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        strWhy = Reason("cannot open it for writing");
        return CSafeFile::EWrite::Failed;
    }
    CSafeFile::EWrite e = CSafeFile::EWrite::Failed;
    std::string strOld;
    if (!LockFile(fd, LOCK_EX, kWriterTries))
    {
        strWhy = "another program holds it locked";
    }
    else if (ReadFd(fd, nMaxSize, strOld, strWhy))
    {
        const std::string strNew = edit(strOld);
        const off_t nOld = static_cast<off_t>(strOld.size());
        const off_t nNew = static_cast<off_t>(strNew.size());
        int nError = 0;
        if (strNew == strOld)
        {
            e = CSafeFile::EWrite::Unchanged;
        }
        else if (nNew > nOld && (nError = posix_fallocate(fd, nOld, nNew - nOld)) != 0)
        {
            // Nothing of the old file was touched; what the reservation added goes again.
            if (ftruncate(fd, nOld) != 0)
            {
            }
            errno = nError;
            strWhy = Reason("no room to write it");
        }
        else if (!WriteAllAt(fd, strNew, 0) || ftruncate(fd, nNew) != 0 || fsync(fd) != 0)
        {
            strWhy = Reason("cannot write it");
        }
        else
        {
            e = CSafeFile::EWrite::InPlace;
        }
    }
    if (close(fd) != 0 && e == CSafeFile::EWrite::InPlace)
    {
        strWhy = Reason("cannot write it");
        e = CSafeFile::EWrite::Failed;
    }
    return e;
}

namespace
{
std::string DirOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

// A file with other hard links, and the directory that names it, are both the user's own.
bool OwnLinks(const std::string& strTarget, const struct stat& st)
{
    struct stat stDir
    {
    };
    return st.st_uid == geteuid() && stat(DirOf(strTarget).c_str(), &stDir) == 0 &&
           stDir.st_uid == geteuid();
}

// Where a read or write of strPath goes, by one rule for both: a symbolic link is followed only
// when it is the user's own, as the kernel's protected_symlinks rule does in shared
// directories; a file with other hard links only when it and the directory that names it are
// the user's own, since anyone who may write that directory may have linked any file there
// (with protected_hardlinks off even one they cannot write). st is the target's stat.
CSafeFile::EFind Resolve(const std::string& strPath, std::string& strTarget, struct stat& st,
                         std::string& strWhy)
{
    strTarget = strPath;
    if (lstat(strPath.c_str(), &st) != 0)
    {
        if (errno == ENOENT)
        {
            return CSafeFile::EFind::Missing;
        }
        strWhy = Reason("cannot look at it");
        return CSafeFile::EFind::Failed;
    }
    if (S_ISLNK(st.st_mode))
    {
        if (st.st_uid != geteuid())
        {
            strWhy = "a symbolic link owned by another user; it is not followed";
            return CSafeFile::EFind::Refused;
        }
        char* lpReal = realpath(strPath.c_str(), nullptr);
        if (!lpReal)
        {
            strWhy = Reason("a symbolic link that leads nowhere");
            return CSafeFile::EFind::Failed;
        }
        strTarget = lpReal;
        std::free(lpReal);
        if (stat(strTarget.c_str(), &st) != 0)
        {
            strWhy = Reason(strTarget);
            return CSafeFile::EFind::Failed;
        }
    }
    if (!S_ISREG(st.st_mode))
    {
        strWhy = "not a regular file";
        return CSafeFile::EFind::Failed;
    }
    if (st.st_nlink > 1 && !OwnLinks(strTarget, st))
    {
        strWhy = "a file with other hard links that is not the user's own, or not in the "
                 "user's own directory; it is left alone";
        return CSafeFile::EFind::Refused;
    }
    return CSafeFile::EFind::Found;
}

// The mode of the replacement: the old file's, or what the umask leaves of 0666 for a new one.
mode_t NewMode(const uint32_t* lpOldMode)
{
    if (lpOldMode)
    {
        return static_cast<mode_t>(*lpOldMode & 07777);
    }
    mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
}

// Writes and syncs the temporary file and closes it; bOk carries what went before.
bool FillTemporary(int fd, bool bOk, const std::string& strTemp, const std::string& strNew,
                   std::string& strWhy)
{
    bOk = bOk && WriteAllAt(fd, strNew, 0) && fsync(fd) == 0;
    if (!bOk)
    {
        strWhy = Reason("cannot write " + strTemp);
    }
    if (close(fd) != 0 && bOk)
    {
        strWhy = Reason("cannot write " + strTemp);
        bOk = false;
    }
    return bOk;
}

void SyncDir(const std::string& strDir)
{
    int nDir = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nDir >= 0)
    {
        fsync(nDir);
        close(nDir);
    }
}

CSafeFile::CStamp StampOf(const struct stat& st)
{
    CSafeFile::CStamp stamp;
    stamp.nDevice = static_cast<uint64_t>(st.st_dev);
    stamp.nInode = static_cast<uint64_t>(st.st_ino);
    stamp.nSize = static_cast<int64_t>(st.st_size);
    stamp.nModifiedSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nModifiedNsec = st.st_mtim.tv_nsec;
    return stamp;
}
} // namespace

CSafeFile::EFind CSafeFile::Look(const std::string& strPath, std::string& strTarget, CLook& look,
                                 std::string& strWhy)
{
    struct stat st
    {
    };
    const EFind e = Resolve(strPath, strTarget, st, strWhy);
    if (e == EFind::Found)
    {
        look.stamp = StampOf(st);
        look.bOtherLinks = st.st_nlink > 1;
        look.nMode = static_cast<uint32_t>(st.st_mode);
        look.nOwner = static_cast<uint32_t>(st.st_uid);
        look.nGroup = static_cast<uint32_t>(st.st_gid);
    }
    return e;
}

bool CSafeFile::IsReadOnly(const std::string& strTarget, const CLook& look)
{
    // The write bits, for root too, who may write anything.
    return (look.nMode & 0222) == 0 || access(strTarget.c_str(), W_OK) != 0;
}

// Renamed over the old file; in place where the directory refuses the temporary file or the
// owner cannot be kept.
CSafeFile::EWrite CSafeFile::Replace(const std::string& strTarget, const CLook* lpOld,
                                     const std::string& strNew, uint64_t nMaxSize,
                                     const FEdit& edit, std::string& strWhy)
{
    const std::string strDir = DirOf(strTarget);
    const size_t nSlash = strTarget.rfind('/');
    const std::string strName =
        nSlash == std::string::npos ? strTarget : strTarget.substr(nSlash + 1);
    std::string strTemp;
    int fd = CreateTemporary(strDir, strName, strTemp);
    if (fd < 0)
    {
        const std::string strTempWhy =
            Reason("cannot make a temporary file in " + CFileLocator::FullName(strDir));
        if (!lpOld)
        {
            strWhy = strTempWhy;
            return EWrite::Failed;
        }
        const EWrite e = WriteInPlace(strTarget, nMaxSize, edit, strWhy);
        if (e == EWrite::InPlace)
        {
            strWhy = strTempWhy;
        }
        return e;
    }
    // Only where a temporary file can be made can one have been left behind: a directory that
    // refuses ours is not searched on every try.
    RemoveStaleTemporaries(strDir, strName);
    bool bOk = fchmod(fd, NewMode(lpOld ? &lpOld->nMode : nullptr)) == 0;
    // The replacement keeps the old file's owner and group; where that cannot be done (a file
    // of another user's, writable by this one), the file is written in place instead.
    if (bOk && lpOld && (lpOld->nOwner != geteuid() || lpOld->nGroup != getegid()) &&
        fchown(fd, static_cast<uid_t>(lpOld->nOwner), static_cast<gid_t>(lpOld->nGroup)) != 0)
    {
        close(fd);
        unlink(strTemp.c_str());
        return WriteInPlace(strTarget, nMaxSize, edit, strWhy);
    }
    bOk = FillTemporary(fd, bOk, strTemp, strNew, strWhy);
    if (bOk && rename(strTemp.c_str(), strTarget.c_str()) == 0)
    {
        SyncDir(strDir);
        return EWrite::Replaced;
    }
    if (bOk)
    {
        strWhy = Reason("cannot rename " + strTemp);
    }
    unlink(strTemp.c_str());
    return EWrite::Failed;
}

bool CSafeFile::Read(const std::string& strTarget, uint64_t nMaxSize, std::string& strData,
                     std::string& strWhy)
{
    int fd = open(strTarget.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
    {
        strWhy = Reason("cannot open it");
        return false;
    }
    // Without the lock after a bounded wait: a reader never stops the game.
    LockFile(fd, LOCK_SH, kReaderTries);
    const bool bRead = ReadFd(fd, nMaxSize, strData, strWhy);
    close(fd);
    return bRead;
}

// ".NAME.XXXXXX", owned by this user, old enough and locked by nobody (a writer holds a lock on
// its file while it works).
void CSafeFile::RemoveStaleTemporaries(const std::string& strDir, const std::string& strName,
                                       int nMinAge)
{
    DIR* lpDir = opendir(strDir.c_str());
    if (!lpDir)
    {
        return;
    }
    const std::string strPrefix = "." + strName + ".";
    const time_t nNow = time(nullptr);
    while (const dirent* lpEntry = readdir(lpDir))
    {
        const std::string strEntry = lpEntry->d_name;
        if (strEntry.size() != strPrefix.size() + 6 ||
            strEntry.compare(0, strPrefix.size(), strPrefix) != 0)
        {
            continue;
        }
        int fd =
            openat(dirfd(lpDir), strEntry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
        {
            continue;
        }
        struct stat st
        {
        };
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            (nMinAge == 0 || nNow - st.st_mtime >= nMinAge) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            unlinkat(dirfd(lpDir), strEntry.c_str(), 0);
        }
        close(fd);
    }
    closedir(lpDir);
}

int CSafeFile::CreateTemporary(const std::string& strDir, const std::string& strName,
                               std::string& strTemp)
{
    for (;;)
    {
        strTemp = strDir + "/." + strName + ".XXXXXX";
        const int fd = mkostemp(strTemp.data(), O_CLOEXEC);
        if (fd < 0)
        {
            return fd;
        }
        flock(fd, LOCK_EX); // marks the file as in use for RemoveStaleTemporaries
        // Removed by another copy's clean-up before the lock was had: made again.
        struct stat st
        {
        };
        if (fstat(fd, &st) != 0 || st.st_nlink > 0)
        {
            return fd;
        }
        close(fd);
    }
}

namespace
{
std::string NotOurs(const std::string& strDir, uid_t nOwner)
{
    return strDir + " belongs to another user (" + std::to_string(nOwner) +
           "), so nothing of this user's is made or kept in it";
}
} // namespace

bool CSafeFile::MakeOwnDir(const std::string& strDir, std::string& strError)
{
    struct stat st
    {
    };
    if (stat(strDir.c_str(), &st) == 0)
    {
        if (st.st_uid != geteuid())
        {
            strError = NotOurs(strDir, st.st_uid);
            return false;
        }
        return true;
    }
    const size_t nSlash = strDir.rfind('/');
    const std::string strParent = nSlash == 0 ? "/" : strDir.substr(0, nSlash);
    if (nSlash != std::string::npos && stat(strParent.c_str(), &st) == 0 && st.st_uid != geteuid())
    {
        strError = NotOurs(strParent, st.st_uid);
        return false;
    }
    if (mkdir(strDir.c_str(), 0700) != 0 && errno != EEXIST)
    {
        strError = strDir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
