#include "platform/replay/CReplayRecorder.h"

#include "platform/store/CSafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The recorder's file on a POSIX system.

bool CReplayRecorder::OpenTemporary(const std::string& strDir, std::string& strError)
{
    CSafeFile::RemoveStaleTemporaries(strDir, kTempName);
    m_nFd = CSafeFile::CreateTemporary(strDir, kTempName, m_strTemp);
    if (m_nFd < 0)
    {
        strError = "cannot make a file in " + strDir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool CReplayRecorder::Flush()
{
    size_t nDone = 0;
    while (nDone < m_strPending.size())
    {
        const ssize_t n = write(m_nFd, m_strPending.data() + nDone, m_strPending.size() - nDone);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            Failed(std::strerror(n == 0 ? ENOSPC : errno));
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    m_nWritten += m_strPending.size();
    m_strPending.clear();
    return true;
}

bool CReplayRecorder::ReadBack(std::string& strText) const
{
    strText.assign(m_nWritten, '\0');
    size_t nDone = 0;
    while (nDone < strText.size())
    {
        const ssize_t n =
            pread(m_nFd, strText.data() + nDone, strText.size() - nDone, static_cast<off_t>(nDone));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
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
