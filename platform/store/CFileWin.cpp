/*
 * Opens a regular file through the wide Win32 calls and reads it by position. Open works on a raw
 * handle until its checks have passed, then wraps it in a C descriptor and replaces the one the
 * object held, so a failed Open leaves an earlier file usable. ReadUpTo gets the handle back from
 * the descriptor for its reads.
 */
#include "platform/store/CFile.h"

#include "platform/store/CWinText.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace
{
HANDLE HandleOf(int nFd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(nFd));
}
} // namespace

CFile::~CFile()
{
    if (m_nFd >= 0)
    {
        _close(m_nFd);
    }
}

CFile::EOpen CFile::Open(const std::string& strPath, uint64_t nMaxSize, std::string& strError)
{
    // Shared for every use, so that a reader never keeps the game or an editor from
    // replacing the file; a folder is opened too, to say what it is.
    HANDLE h = CreateFileW(CWinText::Wide(strPath).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        const DWORD nError = GetLastError();
        if (nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND)
        {
            return EOpen::Missing;
        }
        strError = CWinText::ErrorText(nError);
        return EOpen::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // Pipes and consoles open by name too; the file type keeps them out.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info))
    {
        strError = "not a regular file";
        CloseHandle(h);
        return EOpen::Failed;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    {
        strError = "a directory, not a file";
        CloseHandle(h);
        return EOpen::Failed;
    }
    // The size comes in two 32-bit halves: high 1 and low 0 give 4294967296.
    const uint64_t nSize = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (nSize > nMaxSize)
    {
        strError = "the file is too large (" + std::to_string(nSize) + " bytes)";
        CloseHandle(h);
        return EOpen::Failed;
    }
    // On success the descriptor owns the handle, and _close ends both; on failure the handle must
    // still be closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0)
    {
        strError = "no file descriptor left";
        CloseHandle(h);
        return EOpen::Failed;
    }
    if (m_nFd >= 0)
    {
        _close(m_nFd);
    }
    m_nFd = fd;
    m_nSize = nSize;
    return EOpen::Opened;
}

int64_t CFile::ReadUpTo(uint64_t nOffset, void* lpBuffer, size_t n, std::string& strError) const
{
    auto* lp = static_cast<char*>(lpBuffer);
    size_t nDone = 0;
    while (nDone < n)
    {
        const uint64_t nAt = nOffset + nDone;
        // Carries the offset with the request, so the result does not depend on where an earlier
        // read stopped.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(nAt);
        at.OffsetHigh = static_cast<DWORD>(nAt >> 32);
        // ReadFile counts in 32 bits, so one request is held to 1 GiB; a 3 GiB read takes at least
        // three turns.
        const DWORD nAsk = static_cast<DWORD>(std::min<size_t>(n - nDone, size_t{1} << 30));
        DWORD nGot = 0;
        if (!ReadFile(HandleOf(m_nFd), lp + nDone, nAsk, &nGot, &at))
        {
            const DWORD nError = GetLastError();
            // A read that starts at or past the end fails with this code; it is the normal end
            // here, and what came before is returned.
            if (nError == ERROR_HANDLE_EOF)
            {
                break;
            }
            strError = CWinText::ErrorText(nError);
            return -1;
        }
        if (nGot == 0)
        {
            break;
        }
        nDone += nGot;
    }
    return static_cast<int64_t>(nDone);
}

FILE* CFile::OpenStream(const std::string& strPath, const char* lpMode)
{
    return _wfopen(CWinText::Wide(strPath).c_str(), CWinText::Wide(lpMode).c_str());
}
