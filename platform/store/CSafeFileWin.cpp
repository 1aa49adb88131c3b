#include "platform/store/CSafeFile.h"

#include "platform/store/CFile.h"
#include "platform/store/CWinText.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Windows' rules: a file is replaced by a temporary file beside it and ReplaceFileW (which
// keeps the old file's attributes and security) or MoveFileExW, since a plain rename onto an
// existing file fails there; a file with the read-only attribute is left alone; a folder that
// refuses the temporary file gets the file written in place, as the system's own profile
// functions do.
namespace
{
// FILETIME counts 100 ns from 1601; the stamp counts from 1970, as everywhere else.
constexpr uint64_t kEpochDifference = 116444736000000000ULL;

struct CHandle
{
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit CHandle(HANDLE hOpened) : h(hOpened) {}
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    ~CHandle()
    {
        if (h != INVALID_HANDLE_VALUE)
        {
            CloseHandle(h);
        }
    }
    bool IsOpen() const { return h != INVALID_HANDLE_VALUE; }
};

uint64_t FileTime(const FILETIME& t)
{
    return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

// The attributes give no file index: a file replaced under the same size and write time is
// told apart by its creation time, which the replacement's own temporary file brings.
CSafeFile::CStamp StampOf(const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    CSafeFile::CStamp stamp;
    stamp.nInode = FileTime(data.ftCreationTime);
    stamp.nSize = static_cast<int64_t>((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
    const uint64_t t = FileTime(data.ftLastWriteTime) - kEpochDifference;
    stamp.nModifiedSec = static_cast<int64_t>(t / 10000000);
    stamp.nModifiedNsec = static_cast<long>(t % 10000000) * 100;
    return stamp;
}

std::string Reason(const std::string& strWhat, DWORD nError = GetLastError())
{
    return strWhat + ": " + CWinText::ErrorText(nError);
}

bool WriteAll(HANDLE h, const std::string& strData)
{
    size_t nDone = 0;
    while (nDone < strData.size())
    {
        DWORD n = 0;
        const DWORD nAsk = static_cast<DWORD>(std::min<size_t>(strData.size() - nDone, 1u << 30));
        if (!WriteFile(h, strData.data() + nDone, nAsk, &n, nullptr) || n == 0)
        {
            return false;
        }
        nDone += n;
    }
    return true;
}

std::string NameOf(const std::string& strPath)
{
    const size_t n = strPath.find_last_of("/\\");
    return n == std::string::npos ? strPath : strPath.substr(n + 1);
}

std::string Join(const std::string& strDir, const std::string& strName)
{
    return strDir + "\\" + strName;
}

// A new ".NAME.XXXXXX" in strDir, held without sharing (GetLastError says why when none can be
// made).
HANDLE OpenTemporary(const std::string& strDir, const std::string& strName, std::string& strTemp)
{
    HANDLE hTemp = INVALID_HANDLE_VALUE;
    DWORD nError = ERROR_SUCCESS;
    for (unsigned nTry = 0; nTry < 16 && hTemp == INVALID_HANDLE_VALUE; ++nTry)
    {
        char acTail[8];
        const unsigned long nTag =
            (GetCurrentProcessId() * 31u + GetTickCount() + nTry * 7919u) % 1000000u;
        std::snprintf(acTail, sizeof acTail, "%06lu", nTag);
        strTemp = Join(strDir, "." + strName + "." + acTail);
        hTemp = CreateFileW(CWinText::Wide(strTemp).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        nError = GetLastError();
        if (nError != ERROR_FILE_EXISTS && nError != ERROR_ALREADY_EXISTS)
        {
            break;
        }
    }
    SetLastError(nError);
    return hTemp;
}

bool ReadAll(HANDLE h, std::string& strData)
{
    size_t nDone = 0;
    while (nDone < strData.size())
    {
        DWORD n = 0;
        const DWORD nAsk = static_cast<DWORD>(std::min<size_t>(strData.size() - nDone, 1u << 30));
        if (!ReadFile(h, strData.data() + nDone, nAsk, &n, nullptr) || n == 0)
        {
            return false;
        }
        nDone += n;
    }
    return true;
}
} // namespace

CSafeFile::EWrite CSafeFile::WriteInPlace(const std::string& strTarget, uint64_t nMaxSize,
                                          const FEdit& edit, std::string& strWhy)
{
    CHandle file(CreateFileW(CWinText::Wide(strTarget).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
    if (!file.IsOpen())
    {
        strWhy = Reason("cannot open it to write");
        return EWrite::Failed;
    }
    LARGE_INTEGER old{};
    if (!GetFileSizeEx(file.h, &old))
    {
        strWhy = Reason("cannot read it");
        return EWrite::Failed;
    }
    if (static_cast<uint64_t>(old.QuadPart) > nMaxSize)
    {
        strWhy = TooLarge(static_cast<uint64_t>(old.QuadPart), nMaxSize);
        return EWrite::Failed;
    }
    std::string strOld(static_cast<size_t>(old.QuadPart), '\0');
    if (!ReadAll(file.h, strOld))
    {
        strWhy = Reason("cannot read it");
        return EWrite::Failed;
    }
    const std::string strNew = edit(strOld);
    if (strNew == strOld)
    {
        return EWrite::Unchanged;
    }
    // The new length is reserved before a byte changes: on a full disk the old file stays.
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(strNew.size());
    if (size.QuadPart > old.QuadPart &&
        (!SetFilePointerEx(file.h, size, nullptr, FILE_BEGIN) || !SetEndOfFile(file.h)))
    {
        strWhy = Reason("cannot make room for it");
        return EWrite::Failed;
    }
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file.h, start, nullptr, FILE_BEGIN) || !WriteAll(file.h, strNew) ||
        !SetEndOfFile(file.h) || !FlushFileBuffers(file.h))
    {
        strWhy = Reason("cannot write it");
        return EWrite::Failed;
    }
    return EWrite::InPlace;
}

CSafeFile::EWrite CSafeFile::Replace(const std::string& strTarget, const CLook* lpOld,
                                     const std::string& strNew, uint64_t nMaxSize,
                                     const FEdit& edit, std::string& strWhy)
{
    const std::string strDir = CWinText::DirOf(strTarget);
    const std::string strName = NameOf(strTarget);
    RemoveStaleTemporaries(strDir, strName);
    std::string strTemp;
    HANDLE hTemp = OpenTemporary(strDir, strName, strTemp);
    DWORD nError = GetLastError();
    if (hTemp == INVALID_HANDLE_VALUE)
    {
        if (lpOld)
        {
            const EWrite e = WriteInPlace(strTarget, nMaxSize, edit, strWhy);
            if (e == EWrite::InPlace)
            {
                strWhy = Reason("the folder refuses a temporary file", nError);
            }
            return e;
        }
        strWhy = Reason("cannot make a temporary file beside it", nError);
        return EWrite::Failed;
    }
    bool bWritten = false;
    {
        CHandle temp(hTemp);
        bWritten = WriteAll(temp.h, strNew) && FlushFileBuffers(temp.h);
        nError = GetLastError();
    }
    const std::wstring strWideTarget = CWinText::Wide(strTarget);
    const std::wstring strWideTemp = CWinText::Wide(strTemp);
    if (bWritten)
    {
        bWritten = (lpOld && ReplaceFileW(strWideTarget.c_str(), strWideTemp.c_str(), nullptr,
                                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) ||
                   MoveFileExW(strWideTemp.c_str(), strWideTarget.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        nError = GetLastError();
    }
    if (!bWritten)
    {
        DeleteFileW(strWideTemp.c_str());
        strWhy = Reason("cannot write it", nError);
        return EWrite::Failed;
    }
    return EWrite::Replaced;
}

CSafeFile::EFind CSafeFile::Look(const std::string& strPath, std::string& strTarget, CLook& look,
                                 std::string& strWhy)
{
    strTarget = strPath;
    // Only the file's attributes, with no handle opened: an open costs far more, under Wine
    // a round trip to its server, and the title looks twice a frame.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(CWinText::Wide(strPath).c_str(), GetFileExInfoStandard, &data))
    {
        const DWORD nError = GetLastError();
        if (nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND)
        {
            return EFind::Missing;
        }
        strWhy = CWinText::ErrorText(nError);
        return EFind::Failed;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    {
        strWhy = "a directory, not a file";
        return EFind::Failed;
    }
    // Hard links are left as a replacement leaves them, as the system's own writers do.
    look.stamp = StampOf(data);
    look.nMode = data.dwFileAttributes;
    return EFind::Found;
}

bool CSafeFile::IsReadOnly(const std::string& /*strTarget*/, const CLook& look)
{
    return (look.nMode & FILE_ATTRIBUTE_READONLY) != 0;
}

bool CSafeFile::Read(const std::string& strTarget, uint64_t nMaxSize, std::string& strData,
                     std::string& strWhy)
{
    switch (CFile::ReadWhole(strTarget, nMaxSize, strData, strWhy))
    {
    case CFile::EOpen::Opened:
        return true;
    case CFile::EOpen::Missing:
        strWhy = "cannot open it: it does not exist";
        return false;
    case CFile::EOpen::Failed:
        strWhy = "cannot open it: " + strWhy;
        return false;
    }
    return false;
}

// Our temporary files (".NAME.XXXXXX") left by a copy killed mid-write, old enough.
// A writer holds its temporary file open without sharing it, so one in use cannot be removed.
void CSafeFile::RemoveStaleTemporaries(const std::string& strDir, const std::string& strName,
                                       int nMinAge)
{
    const std::string strPrefix = "." + strName + ".";
    WIN32_FIND_DATAW found{};
    HANDLE hFind =
        FindFirstFileW(CWinText::Wide(Join(strDir, strPrefix + "??????")).c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
    {
        return;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    do
    {
        const std::string strEntry = CWinText::Utf8(found.cFileName);
        const bool bOld = nMinAge == 0 || (FileTime(now) >= FileTime(found.ftLastWriteTime) &&
                                           FileTime(now) - FileTime(found.ftLastWriteTime) >=
                                               static_cast<uint64_t>(nMinAge) * 10000000);
        if (strEntry.size() == strPrefix.size() + 6 && bOld &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        {
            DeleteFileW(CWinText::Wide(Join(strDir, strEntry)).c_str());
        }
    } while (FindNextFileW(hFind, &found));
    FindClose(hFind);
}

int CSafeFile::CreateTemporary(const std::string& strDir, const std::string& strName,
                               std::string& strTemp)
{
    HANDLE hTemp = OpenTemporary(strDir, strName, strTemp);
    if (hTemp == INVALID_HANDLE_VALUE)
    {
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(hTemp), _O_RDWR | _O_BINARY);
    if (fd < 0)
    {
        CloseHandle(hTemp);
        DeleteFileW(CWinText::Wide(strTemp).c_str());
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

// The user's profile folders are the user's own on Windows: a missing one is made, and what
// is there must be a folder.
bool CSafeFile::MakeOwnDir(const std::string& strDir, std::string& strError)
{
    const std::wstring strWide = CWinText::Wide(strDir);
    if (CreateDirectoryW(strWide.c_str(), nullptr))
    {
        return true;
    }
    const DWORD nError = GetLastError();
    const DWORD nAttributes = GetFileAttributesW(strWide.c_str());
    if (nError == ERROR_ALREADY_EXISTS && nAttributes != INVALID_FILE_ATTRIBUTES)
    {
        if (nAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            return true;
        }
        strError = strDir + ": something that is not a folder has that name";
        return false;
    }
    strError = strDir + ": " + CWinText::ErrorText(nError);
    return false;
}
