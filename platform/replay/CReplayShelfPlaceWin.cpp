/*
 * Does the same file system work with the Windows API, keeping paths as UTF-8 outside and
 * converting them to wide text at each call. ListOurs turns file times into the seconds and
 * nanoseconds that the shared sorting compares, and Remove deletes by name within the folder.
 */
#include "platform/replay/CReplayShelf.h"

#include "platform/store/CSafeFile.h"
#include "platform/store/CWinText.h"

#include <cstdlib>
#include <windows.h>

// The replays folder on Windows: in the user's roaming application data, beside the settings.
namespace
{
// FILETIME counts 100 ns from 1601; the times compared count from 1970.
constexpr uint64_t kEpochDifference = 116444736000000000ULL;
} // namespace

std::string CReplayShelf::DefaultDir()
{
    // Read as wide text, so a user name outside the ANSI code page survives the conversion to
    // UTF-8.
    const wchar_t* lpAppData = _wgetenv(L"APPDATA");
    if (!lpAppData || !*lpAppData)
    {
        return {};
    }
    return CWinText::Utf8(lpAppData) + "\\Starcatch\\replays";
}

bool CReplayShelf::Prepare(const std::string& strDir, std::string& strError)
{
    const std::string strParent = CWinText::DirOf(strDir);
    if (strDir.empty() || strParent == ".")
    {
        strError = "no place for recordings (APPDATA is not set)";
        return false;
    }
    // The parent goes first, as the folder is made inside it. If that fails the second call is
    // skipped and strError keeps the first reason.
    return CSafeFile::MakeOwnDir(strParent, strError) && CSafeFile::MakeOwnDir(strDir, strError);
}

std::tm CReplayShelf::LocalTime(time_t nTime)
{
    std::tm tmLocal{};
    // Microsoft's localtime_s takes the result first and the time second, the reverse of
    // localtime_r.
    localtime_s(&tmLocal, &nTime);
    return tmLocal;
}

bool CReplayShelf::IsTaken(const std::string& strPath)
{
    return GetFileAttributesW(CWinText::Wide(strPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<CReplayShelf::CShelved> CReplayShelf::ListOurs(const std::string& strDir)
{
    std::vector<CShelved> aFile;
    WIN32_FIND_DATAW found{};
    // The pattern only narrows the search; IsOurName decides. The first match arrives with the
    // handle, which is why the loop tests at its end.
    HANDLE hFind = FindFirstFileW(CWinText::Wide(strDir + "\\*.keys").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
    {
        return aFile;
    }
    // Plain files only: a folder or a link the player made is never followed or removed.
    do
    {
        const std::string strName = CWinText::Utf8(found.cFileName);
        if (IsOurName(strName) &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        {
            const uint64_t t = ((uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) |
                                found.ftLastWriteTime.dwLowDateTime) -
                               kEpochDifference;
            // t counts 100 ns steps: 15000000 gives 1 second and 5000000 steps, stored as
            // 500000000 ns. The remainder times 100 stays below 1000000000, which fits the 32-bit
            // long of Windows.
            aFile.emplace_back(static_cast<int64_t>(t / 10000000),
                               static_cast<long>(t % 10000000) * 100, strName);
        }
    } while (FindNextFileW(hFind, &found));
    FindClose(hFind);
    return aFile;
}

bool CReplayShelf::Remove(const std::string& strDir, const std::string& strName,
                          std::string& strWhy)
{
    if (!DeleteFileW(CWinText::Wide(strDir + "\\" + strName).c_str()))
    {
        strWhy = CWinText::ErrorText(GetLastError());
        return false;
    }
    return true;
}
