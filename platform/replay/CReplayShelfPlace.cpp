#include "platform/replay/CReplayShelf.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The replays folder on a POSIX system: what is in it.

std::tm CReplayShelf::LocalTime(time_t nTime)
{
    std::tm tmLocal{};
    localtime_r(&nTime, &tmLocal);
    return tmLocal;
}

bool CReplayShelf::IsTaken(const std::string& strPath)
{
    struct stat st
    {
    };
    return lstat(strPath.c_str(), &st) == 0;
}

std::vector<CReplayShelf::CShelved> CReplayShelf::ListOurs(const std::string& strDir)
{
    std::vector<CShelved> aFile;
    DIR* lpDir = opendir(strDir.c_str());
    if (!lpDir)
    {
        return aFile;
    }
    while (const dirent* lpEntry = readdir(lpDir))
    {
        const std::string strName = lpEntry->d_name;
        struct stat st
        {
        };
        if (IsOurName(strName) &&
            fstatat(dirfd(lpDir), strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == geteuid())
        {
            aFile.emplace_back(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, strName);
        }
    }
    closedir(lpDir);
    return aFile;
}

bool CReplayShelf::Remove(const std::string& strDir, const std::string& strName,
                          std::string& strWhy)
{
    if (unlink((strDir + "/" + strName).c_str()) != 0)
    {
        strWhy = std::strerror(errno);
        return false;
    }
    return true;
}
