/*
 * Does the POSIX side of a hook's file: exclusive creation, the check of an existing file's kind
 * and owner, and its removal.
 */
#include "platform/store/CHookFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* CHookFile::CreateNew(const std::string& strPath, bool& bExists, std::string& strError)
{
    // O_EXCL also refuses a link of any kind, dangling ones included.
    const int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    // Lets Open tell a name already taken, which it may be able to replace, from other failures.
    bExists = fd < 0 && errno == EEXIST;
    if (fd < 0)
    {
        strError = std::strerror(errno);
        return nullptr;
    }
    FILE* lpFile = fdopen(fd, "w");
    if (!lpFile)
    {
        strError = std::strerror(errno);
        // A failed fdopen does not take over the descriptor.
        close(fd);
    }
    return lpFile;
}

bool CHookFile::IsPlainFileOfOurs(const std::string& strPath)
{
    struct stat st
    {
    };
    // lstat judges a link as a link, and a link count of 1 rules out a file that has a second name
    // elsewhere.
    return lstat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
           st.st_uid == geteuid();
}

bool CHookFile::Remove(const std::string& strPath, std::string& strError)
{
    if (unlink(strPath.c_str()) != 0)
    {
        strError = std::strerror(errno);
        return false;
    }
    return true;
}
