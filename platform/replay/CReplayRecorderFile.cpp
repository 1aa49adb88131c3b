/*
 * Opens, appends to, reads back and finally renames or unlinks the temporary file, known by m_nFd
 * and m_strTemp. Writes go on from the descriptor's own position, which the positioned reads leave
 * alone, so the recording can be read back midway. When Keep fails the descriptor stays open, and
 * the caller's Abandon removes the file.
 */
#include "platform/replay/CReplayRecorder.h"

#include "platform/store/CFileLocator.h"
#include "platform/store/CSafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The recorder's file on a POSIX system.

bool CReplayRecorder::OpenTemporary(const std::string& strDir, std::string& strError)
{
    // A recording in use is locked: any other was left by a game killed outright.
    CSafeFile::RemoveStaleTemporaries(strDir, kTempName, 0);
    m_nFd = CSafeFile::CreateTemporary(strDir, kTempName, m_strTemp);
    if (m_nFd < 0)
    {
        strError =
            "cannot make a file in " + CFileLocator::FullName(strDir) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

int64_t CReplayRecorder::WriteSome(const char* lpData, size_t n, std::string& strWhy)
{
    for (;;)
    {
        const ssize_t nDone = write(m_nFd, lpData, n);
        if (nDone > 0)
        {
            return nDone;
        }
        if (nDone < 0 && errno == EINTR)
        {
            // A signal came before any byte was written, so the same write is tried again.
            continue;
        }
        // A write of 0 bytes sets no errno, so it is reported as a full disk.
        strWhy = std::strerror(nDone == 0 ? ENOSPC : errno);
        return -1;
    }
}

int64_t CReplayRecorder::ReadSome(uint64_t nOffset, char* lpData, size_t n) const
{
    for (;;)
    {
        const ssize_t nDone = pread(m_nFd, lpData, n, static_cast<off_t>(nOffset));
        if (nDone >= 0 || errno != EINTR)
        {
            return nDone;
        }
    }
}

bool CReplayRecorder::Keep(const std::string& strPath, std::string& strError)
{
    // Synced before the rename, so that a crash leaves the whole file or none.
    struct stat st
    {
    };
    if (fsync(m_nFd) != 0 || fchmod(m_nFd, 0644) != 0)
    {
        strError = m_strTemp + ": " + std::strerror(errno);
        return false;
    }
    // A rename would silently replace an existing file, so the name is looked up first; lstat does
    // not follow links, so even a dangling one counts as taken.
    if (lstat(strPath.c_str(), &st) == 0 || errno != ENOENT)
    {
        strError = strPath + " is already there";
        return false;
    }
    if (rename(m_strTemp.c_str(), strPath.c_str()) != 0)
    {
        strError = "cannot name the recording " + strPath + ": " + std::strerror(errno);
        return false;
    }
    close(m_nFd);
    // Marks the recording as over, so a later Abandon does not try to unlink it.
    m_nFd = -1;
    return true;
}

void CReplayRecorder::Abandon()
{
    if (m_nFd >= 0)
    {
        unlink(m_strTemp.c_str());
        close(m_nFd);
        m_nFd = -1;
    }
    m_strTemp.clear();
    m_strPending.clear();
}
