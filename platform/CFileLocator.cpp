/*
 * Turns a file name into the paths to try, and reads one path whole into memory. Search
 * directories sit in one process-wide list, so a directory counts only for Candidates calls made
 * after it was added. Candidates does not look at the disk; whether a path can be read shows only
 * in ReadFile's result.
 */
#include "CFileLocator.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::vector<std::string>& SearchDirs()
{
    // Built on the first call, so static initialisers in other files can add directories too.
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
    // The path as given comes first, then the directories in the order added: with /opt added,
    // a.bmp gives a.bmp, /opt/a.bmp.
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

std::string CFileLocator::GetExecutableDir()
{
    std::string strBuf(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", strBuf.data(), strBuf.size() - 1);
    if (n <= 0)
    {
        return {};
    }
    // readlink writes no terminator, so its count sets the length.
    strBuf.resize(static_cast<size_t>(n));
    auto nSlash = strBuf.rfind('/');
    return nSlash == std::string::npos ? std::string{} : strBuf.substr(0, nSlash);
}

bool CFileLocator::ReadFile(const std::string& strPath, size_t nMaxSize, std::string& strData,
                            std::string& strError)
{
    ++s_nReads;
    // O_NONBLOCK keeps open from waiting on a FIFO, which the regular-file test then rejects.
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        strError = std::strerror(errno);
        return false;
    }
    struct stat st
    {
    };
    bool bOk = false;
    if (fstat(fd, &st) != 0)
    {
        strError = std::strerror(errno);
    }
    else if (!S_ISREG(st.st_mode))
    {
        strError = "not a regular file";
    }
    else if (static_cast<uint64_t>(st.st_size) > nMaxSize)
    {
        strError = "the file is too large";
    }
    else
    {
        strData.assign(static_cast<size_t>(st.st_size), '\0');
        size_t nDone = 0;
        bOk = true;
        while (nDone < strData.size())
        {
            ssize_t n = read(fd, strData.data() + nDone, strData.size() - nDone);
            if (n < 0 && errno == EINTR)
            {
                continue;
            }
            // Zero is an early end of file: still a success, with strData cut to nDone.
            if (n <= 0)
            {
                // The file shrank under us or could not be read: keep what came.
                if (n < 0)
                {
                    strError = std::strerror(errno);
                    bOk = false;
                }
                strData.resize(nDone);
                break;
            }
            nDone += static_cast<size_t>(n);
        }
    }
    close(fd);
    return bOk;
}
