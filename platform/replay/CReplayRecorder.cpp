#include "platform/replay/CReplayRecorder.h"

#include "platform/replay/CReplayFile.h"
#include "platform/store/CSafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Written in blocks: a frame's few bytes are not a system call each.
constexpr size_t kBlock = 4096;
} // namespace

CReplayRecorder::~CReplayRecorder()
{
    Abandon();
}

bool CReplayRecorder::Start(const std::string& strDir, const std::string* lpIni,
                            std::string& strError)
{
    Abandon();
    CSafeFile::RemoveStaleTemporaries(strDir, kTempName);
    m_nFd = CSafeFile::CreateTemporary(strDir, kTempName, m_strTemp);
    if (m_nFd < 0)
    {
        strError = "cannot make a file in " + strDir + ": " + std::strerror(errno);
        return false;
    }
    m_bHasIni = lpIni != nullptr;
    m_strIni = lpIni ? *lpIni : std::string{};
    m_nFrames = m_nWritten = 0;
    m_bHeader = false;
    m_strPending.clear();
    m_abLast = {};
    m_PadLast = {};
    return true;
}

void CReplayRecorder::WriteHeader()
{
    if (!m_bHeader)
    {
        m_bHeader = true;
        m_strPending = CReplayFile::Header(m_bHasIni ? &m_strIni : nullptr, m_astrBinding);
    }
}

void CReplayRecorder::OnSnapshot(const CKeyboardState& abKey, const CPadState& pad)
{
    if (m_nFd < 0)
    {
        return;
    }
    WriteHeader();
    CReplayFile::AppendChanges(++m_nFrames, m_abLast, abKey, m_PadLast, pad, m_strPending);
    m_abLast = abKey;
    m_PadLast = pad;
    if (m_strPending.size() >= kBlock)
    {
        Flush();
    }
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

std::string CReplayRecorder::GetTextSoFar()
{
    if (m_nFd < 0 || !Flush())
    {
        return {};
    }
    WriteHeader();
    std::string strText(m_nWritten, '\0');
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
            return {};
        }
        nDone += static_cast<size_t>(n);
    }
    return strText + m_strPending + CReplayFile::EndLine(m_nFrames);
}

void CReplayRecorder::Failed(const std::string& strWhy)
{
    const std::string strDir = m_strTemp.substr(0, m_strTemp.rfind('/'));
    std::fprintf(stderr, "starcatch: this game is not recorded: %s: %s\n", strDir.c_str(),
                 strWhy.c_str());
    Abandon();
}

bool CReplayRecorder::Finish(const std::string& strPath, std::string& strError)
{
    if (m_nFd < 0)
    {
        strError = "nothing was recorded";
        return false;
    }
    WriteHeader();
    m_strPending += CReplayFile::EndLine(m_nFrames);
    const std::string strTemp = m_strTemp;
    if (!Flush())
    {
        strError = "the recording could not be written";
        return false;
    }
    // Synced before the rename, so that a crash leaves the whole file or none.
    struct stat st
    {
    };
    if (fsync(m_nFd) != 0 || fchmod(m_nFd, 0644) != 0)
    {
        strError = strTemp + ": " + std::strerror(errno);
        Abandon();
        return false;
    }
    if (lstat(strPath.c_str(), &st) == 0 || errno != ENOENT)
    {
        strError = strPath + " is already there";
        Abandon();
        return false;
    }
    if (rename(strTemp.c_str(), strPath.c_str()) != 0)
    {
        strError = "cannot name the recording " + strPath + ": " + std::strerror(errno);
        Abandon();
        return false;
    }
    close(m_nFd);
    m_nFd = -1;
    m_strTemp.clear();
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
