/*
 * Keeps one process-wide list of search directories and turns a relative path into the candidates
 * to try, in the order the directories were added. ReadFile reads just the path it is given and
 * does not walk the candidates.
 */
#include "platform/store/CFileLocator.h"

#include "platform/store/CFile.h"

#include <cerrno>
#include <cstring>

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
    if (!IsAbsolute(strPath))
    {
        for (const auto& strDir : SearchDirs())
        {
            astr.push_back(strDir + "/" + strPath);
        }
    }
    return astr;
}

bool CFileLocator::ReadFile(const std::string& strPath, size_t nMaxSize, std::string& strData,
                            std::string& strError)
{
    // Counted before the read, so a missing or refused file counts too.
    ++s_nReads;
    switch (CFile::ReadWhole(strPath, nMaxSize, strData, strError))
    {
    case CFile::EOpen::Opened:
        return true;
    case CFile::EOpen::Missing:
        // ReadWhole sets no reason for Missing, so one is supplied here.
        strError = std::strerror(ENOENT);
        return false;
    case CFile::EOpen::Failed:
        break;
    }
    return false;
}
