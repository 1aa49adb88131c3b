#include "platform/store/CFileLocator.h"

#include "platform/store/CFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
std::vector<std::string>& SearchDirs()
{
    static std::vector<std::string> s_astrDir;
    return s_astrDir;
}
} // namespace

void CFileLocator::AddSearchDir(const std::string& strDir)
{
    if (!strDir.empty())
    {
        SearchDirs().push_back(strDir);
    }
}

void CFileLocator::ClearSearchDirs()
{
    SearchDirs().clear();
}

std::vector<std::string> CFileLocator::Candidates(const std::string& strPath)
{
    std::vector<std::string> astr{strPath};
    if (!strPath.empty() && strPath[0] != '/')
    {
        for (const auto& strDir : SearchDirs())
        {
            astr.push_back(strDir + "/" + strPath);
        }
    }
    return astr;
}

std::string CFileLocator::FullName(const std::string& strPath)
{
    if (strPath.empty() || strPath[0] == '/')
    {
        return strPath;
    }
    char* lpDir = getcwd(nullptr, 0);
    if (!lpDir)
    {
        return strPath;
    }
    std::string strFull = lpDir;
    std::free(lpDir);
    return strFull + (strFull == "/" ? "" : "/") + strPath;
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

bool CFileLocator::ReadFile(const std::string& strPath, size_t nMaxSize, std::string& strData,
                            std::string& strError)
{
    ++s_nReads;
    switch (CFile::ReadWhole(strPath, nMaxSize, strData, strError))
    {
    case CFile::EOpen::Opened:
        return true;
    case CFile::EOpen::Missing:
        strError = std::strerror(ENOENT);
        return false;
    case CFile::EOpen::Failed:
        break;
    }
    return false;
}
