#include "platform/store/CFileLocator.h"

#include "platform/store/CWinText.h"

#include <windows.h>

// The places of Windows: drive letters and both separators ("C:\...", "C:/...",
// "\\server\..." and "\..." name a place of their own), the current directory and the
// program file through the wide calls.
bool CFileLocator::IsAbsolute(const std::string& strPath)
{
    return (!strPath.empty() && (strPath[0] == '/' || strPath[0] == '\\')) ||
           (strPath.size() >= 2 && strPath[1] == ':');
}

std::string CFileLocator::FullName(const std::string& strPath)
{
    // Told to a player, in Windows' own separators (the kit joins its paths with '/').
    std::string strName = strPath;
    for (char& c : strName)
    {
        c = c == '/' ? '\\' : c;
    }
    if (strName.empty() || IsAbsolute(strName))
    {
        return strName;
    }
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring strDir(n, L'\0');
    if (n == 0 || GetCurrentDirectoryW(n, strDir.data()) + 1 != n)
    {
        return strName;
    }
    strDir.resize(n - 1);
    std::string strFull = CWinText::Utf8(strDir);
    if (strName == ".")
    {
        return strFull;
    }
    return strFull + (strFull.back() == '\\' ? "" : "\\") + strName;
}

std::string CFileLocator::GetExecutableDir()
{
    std::wstring strBuf(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, strBuf.data(), static_cast<DWORD>(strBuf.size()));
    if (n == 0 || n >= strBuf.size())
    {
        return {};
    }
    strBuf.resize(n);
    const std::string strPath = CWinText::Utf8(strBuf);
    const size_t nSlash = strPath.find_last_of("\\/");
    return nSlash == std::string::npos ? std::string{} : strPath.substr(0, nSlash);
}
