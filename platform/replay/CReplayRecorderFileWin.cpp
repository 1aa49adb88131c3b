#include "platform/replay/CReplayRecorder.h"

#include "platform/store/CFileLocator.h"
#include "platform/store/CSafeFile.h"
#include "platform/store/CWinText.h"

#include <algorithm>
#include <io.h>
#include <windows.h>

// The recorder's file on Windows: the temporary file is held unshared while the game runs, so
// no other start takes it for a stale one, and it is closed before it is renamed, since an
// open file cannot be.
namespace
{
HANDLE HandleOf(int nFd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(nFd));
}
} // namespace

bool CReplayRecorder::OpenTemporary(const std::string& strDir, std::string& strError)
{
    // A recording in use is locked: any other was left by a game killed outright.
    CSafeFile::RemoveStaleTemporaries(strDir, kTempName, 0);
    m_nFd = CSafeFile::CreateTemporary(strDir, kTempName, m_strTemp);
    if (m_nFd < 0)
    {
        strError = "cannot make a file in " + CFileLocator::FullName(strDir) + ": " +
                   CWinText::ErrorText(GetLastError());
        return false;
    }
    return true;
}

int64_t CReplayRecorder::WriteSome(const char* lpData, size_t n, std::string& strWhy)
{
    // A positioned read moves the file pointer: each write goes at the end.
    LARGE_INTEGER end{};
    DWORD nDone = 0;
    if (!SetFilePointerEx(HandleOf(m_nFd), end, nullptr, FILE_END) ||
        !WriteFile(HandleOf(m_nFd), lpData, static_cast<DWORD>(std::min<size_t>(n, 1u << 30)),
                   &nDone, nullptr) ||
        nDone == 0)
    {
        const DWORD nError = GetLastError();
        strWhy = CWinText::ErrorText(nError == ERROR_SUCCESS ? ERROR_DISK_FULL : nError);
        return -1;
    }
    return nDone;
}

int64_t CReplayRecorder::ReadSome(uint64_t nOffset, char* lpData, size_t n) const
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(nOffset);
    at.OffsetHigh = static_cast<DWORD>(nOffset >> 32);
    DWORD nDone = 0;
    if (!ReadFile(HandleOf(m_nFd), lpData, static_cast<DWORD>(std::min<size_t>(n, 1u << 30)),
                  &nDone, &at))
    {
        return -1;
    }
    return nDone;
}

bool CReplayRecorder::Keep(const std::string& strPath, std::string& strError)
{
    // Synced before the rename, so that a crash leaves the whole file or none.
    if (!FlushFileBuffers(HandleOf(m_nFd)))
    {
        strError = m_strTemp + ": " + CWinText::ErrorText(GetLastError());
        return false;
    }
    _close(m_nFd);
    m_nFd = -1;
    // Without MOVEFILE_REPLACE_EXISTING a name already taken stays the player's.
    if (!MoveFileExW(CWinText::Wide(m_strTemp).c_str(), CWinText::Wide(strPath).c_str(),
                     MOVEFILE_WRITE_THROUGH))
    {
        const DWORD nError = GetLastError();
        const std::string strShown = CFileLocator::FullName(strPath); // in Windows' separators
        strError =
            nError == ERROR_ALREADY_EXISTS || nError == ERROR_FILE_EXISTS
                ? strShown + " is already there"
                : "cannot name the recording " + strShown + ": " + CWinText::ErrorText(nError);
        DeleteFileW(CWinText::Wide(m_strTemp).c_str());
        return false;
    }
    return true;
}

void CReplayRecorder::Abandon()
{
    if (m_nFd >= 0)
    {
        // Unshared while open, the file can go only once it is closed.
        _close(m_nFd);
        m_nFd = -1;
        DeleteFileW(CWinText::Wide(m_strTemp).c_str());
    }
    m_strTemp.clear();
    m_strPending.clear();
}
