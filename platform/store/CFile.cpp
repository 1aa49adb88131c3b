/*
 * Opens a regular file through POSIX calls and reads it by position. Open checks first the name
 * and then the opened descriptor, and replaces the object's descriptor and size after the last
 * check has passed, so a failed Open leaves an earlier file in place. ReadUpTo works on that
 * descriptor, which the destructor closes.
 */
#include "platform/store/CFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile()
{
    if (m_nFd >= 0)
    {
        close(m_nFd);
    }
}

CFile::EOpen CFile::Open(const std::string& strPath, uint64_t nMaxSize, std::string& strError)
{
    struct stat st
    {
    };
    if (lstat(strPath.c_str(), &st) != 0)
    {
        // ENOTDIR means that a parent in the path is not a directory, so nothing can exist under
        // the name.
        if (errno == ENOENT || errno == ENOTDIR)
        {
            return EOpen::Missing;
        }
        strError = std::strerror(errno);
        return EOpen::Failed;
    }
    // Kept now because fstat overwrites st; for a link, ENOENT from open then means the target is
    // gone.
    const bool bLink = S_ISLNK(st.st_mode);
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        strError = bLink && errno == ENOENT ? "a link to a file that does not exist"
                                            : std::strerror(errno);
        return EOpen::Failed;
    }
    // Asks the descriptor, not the name, so the checks hold for the file that will be read even if
    // the name is replaced meanwhile.
    if (fstat(fd, &st) != 0)
    {
        strError = std::strerror(errno);
        close(fd);
        return EOpen::Failed;
    }
    if (!S_ISREG(st.st_mode))
    {
        strError = S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file";
        close(fd);
        return EOpen::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > nMaxSize)
    {
        strError = "the file is too large (" + std::to_string(st.st_size) + " bytes)";
        close(fd);
        return EOpen::Failed;
    }
    if (m_nFd >= 0)
    {
        close(m_nFd);
    }
    m_nFd = fd;
    m_nSize = static_cast<uint64_t>(st.st_size);
    return EOpen::Opened;
}

int64_t CFile::ReadUpTo(uint64_t nOffset, void* lpBuffer, size_t n, std::string& strError) const
{
    auto* lp = static_cast<char*>(lpBuffer);
    size_t nDone = 0;
    while (nDone < n)
    {
        ssize_t nGot = pread(m_nFd, lp + nDone, n - nDone, static_cast<off_t>(nOffset + nDone));
        // A signal came before any byte was read, so the same request is repeated.
        if (nGot < 0 && errno == EINTR)
        {
            continue;
        }
        if (nGot < 0)
        {
            strError = std::strerror(errno);
            return -1;
        }
        if (nGot == 0)
        {
            break;
        }
        nDone += static_cast<size_t>(nGot);
    }
    return static_cast<int64_t>(nDone);
}

FILE* CFile::OpenStream(const std::string& strPath, const char* lpMode)
{
    return std::fopen(strPath.c_str(), lpMode);
}
