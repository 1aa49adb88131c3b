#include "platform/store/CFileLocator.h"

#include <cstdlib>
#include <unistd.h>

// The places of a POSIX system: its paths, its current directory, its program file.
bool CFileLocator::IsAbsolute(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

bool CFileLocator::TryFullName(const std::string& strPath, std::string& strFull)
{
    strFull = strPath;
    char* lpDir = getcwd(nullptr, 0);
    if (!lpDir)
    {
        return false;
    }
    const std::string strDir = lpDir;
    std::free(lpDir);
    if (!strPath.empty() && !IsAbsolute(strPath))
    {
        strFull = strDir + (strDir == "/" ? "" : "/") + strPath;
    }
    return true;
}

std::string CFileLocator::GetExecutableDir()
{
    std::string strBuf(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", strBuf.data(), strBuf.size() - 1);
    if (n <= 0)
    {
        return {};
    }
    strBuf.resize(static_cast<size_t>(n));
    auto nSlash = strBuf.rfind('/');
    return nSlash == std::string::npos ? std::string{} : strBuf.substr(0, nSlash);
}
