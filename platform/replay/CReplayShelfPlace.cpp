/*
 * Does the file system work for the shelf with POSIX calls: finds the folder, creates it, and
 * lists, probes and deletes files in it. ListOurs is the gate for removal, since Prune passes
 * Remove only names that came from it. Links are looked at as links throughout the listing and
 * probing, never through to their targets.
 */
#include "platform/replay/CReplayShelf.h"

#include "platform/store/CSafeFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The replays folder on a system of XDG folders: where it is, how it is made, what is in it.

std::string CReplayShelf::DefaultDir()
{
    const char* lpData = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; an empty or relative value falls through to HOME.
    if (lpData && lpData[0] == '/')
    {
        return std::string(lpData) + "/starcatch/replays";
    }
    const char* lpHome = std::getenv("HOME");
    if (lpHome && lpHome[0] == '/')
    {
        return std::string(lpHome) + "/.local/share/starcatch/replays";
    }
    return {};
}

bool CReplayShelf::Prepare(const std::string& strDir, std::string& strError)
{
    if (strDir.empty() || strDir.rfind('/') == std::string::npos)
    {
        strError = "no place for recordings (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    // The missing folders above ours too (~/.local/share may not be there yet), and ours and
    // the game's data folder, which must be the user's own.
    std::vector<std::string> astrDir{strDir, strDir.substr(0, strDir.rfind('/'))};
    struct stat st
    {
    };
    // Climbs from the data folder and collects ancestors until one exists. If only /home/u is
    // there, the list becomes replays, starcatch, share, .local. Existing ancestors are left out,
    // so MakeOwnDir is not asked about folders such as /home that belong to the system.
    for (std::string s = astrDir.back(); s.rfind('/') != std::string::npos && s.rfind('/') > 0;)
    {
        s = s.substr(0, s.rfind('/'));
        if (stat(s.c_str(), &st) == 0)
        {
            break;
        }
        astrDir.push_back(s);
    }
    // Backwards, because a folder can be made only once its parent is there.
    for (auto it = astrDir.rbegin(); it != astrDir.rend(); ++it)
    {
        if (!CSafeFile::MakeOwnDir(*it, strError))
        {
            return false;
        }
    }
    return true;
}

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
    // lstat also sees a link whose target is gone, so such a name counts as taken.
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
        // The name is checked first, which spares a stat for other entries and drops "." and "..".
        // The stat goes through the open folder and does not follow links, so a link fails S_ISREG
        // whatever it points to.
        if (IsOurName(strName) &&
            fstatat(dirfd(lpDir), strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == geteuid())
        {
            aFile.emplace_back(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, strName);
        }
    }
    // The entries come in no set order; the callers sort them. A folder that cannot be opened gave
    // an empty list above, so there is nothing to prune or show.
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
