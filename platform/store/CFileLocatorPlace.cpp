/*
 * Tells on a POSIX system whether a path is absolute, completes a relative one from the current
 * directory, and derives the program's directory from the link /proc/self/exe.
 */
#include "platform/store/CFileLocator.h"

#include <cstdlib>
#include <unistd.h>

// The places of a POSIX system: its paths, its current directory, its program file.
bool CFileLocator::IsAbsolute(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

std::string CFileLocator::FullName(const std::string& strPath)
{
    if (strPath.empty() || IsAbsolute(strPath))
    {
        return strPath;
    }
    // With a null buffer getcwd allocates the result itself, hence the free below.
    char* lpDir = getcwd(nullptr, 0);
    if (!lpDir)
    {
        return strPath;
    }
    std::string strFull = lpDir;
    std::free(lpDir);
    // In "/" the name "a" becomes "/a", not "//a".
    return strPath == "." ? strFull : strFull + (strFull == "/" ? "" : "/") + strPath;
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
