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

bool CFileLocator::TryFullName(const std::string& strPath, std::string& strFull)
{
    strFull = strPath;
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring strDir(n, L'\0');
    if (n == 0 || GetCurrentDirectoryW(n, strDir.data()) + 1 != n)
    {
        return false;
    }
    if (strPath.empty() || IsAbsolute(strPath))
    {
        return true;
    }
    strDir.resize(n - 1);
    const std::string strDirName = CWinText::Utf8(strDir);
    std::string strName = strPath;
    for (char& c : strName)
    {
        c = c == '/' ? '\\' : c;
    }
    strFull = strDirName + (strDirName.back() == '\\' ? "" : "\\") + strName;
    return true;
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
