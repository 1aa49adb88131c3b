#include "platform/replay/CReplayShelf.h"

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

void CReplayShelf::Prune(const std::string& strDir, int nKeep)
{
    DIR* lpDir = opendir(strDir.c_str());
    if (!lpDir)
    {
        return;
    }
    std::vector<CShelved> aFile;
    while (const dirent* lpEntry = readdir(lpDir))
    {
        const std::string strName = lpEntry->d_name;
        struct stat st
        {
        };
        if (IsOurName(strName) && fstatat(dirfd(lpDir), strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == geteuid())
        {
            aFile.emplace_back(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, strName);
        }
    }
    for (const std::string& strName : Oldest(std::move(aFile), nKeep))
    {
        unlinkat(dirfd(lpDir), strName.c_str(), 0);
    }
    closedir(lpDir);
}
