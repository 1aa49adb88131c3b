#include "platform/host/sdl/CDisplaySettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Where the settings live on a system of XDG folders, and how their folders are made.
namespace
{
std::string NotOurs(const std::string& strDir, uid_t nOwner)
{
    return strDir + " belongs to another user (" + std::to_string(nOwner) +
           "), so nothing of this user's is made or kept in it";
}

// Makes strDir (mode 0700) when it is missing. Run as root with another user's HOME (sudo -E,
// su without -), a folder made or a file written there would be root's, and the user could
// no longer change their own settings: only the user's own folders are made in or written to.
bool MakeDir(const std::string& strDir, std::string& strError)
{
    struct stat st
    {
    };
    if (stat(strDir.c_str(), &st) == 0)
    {
        if (st.st_uid != geteuid())
        {
            strError = NotOurs(strDir, st.st_uid);
            return false;
        }
        return true;
    }
    const size_t nSlash = strDir.rfind('/');
    const std::string strParent = nSlash == 0 ? "/" : strDir.substr(0, nSlash);
    if (nSlash != std::string::npos && stat(strParent.c_str(), &st) == 0 && st.st_uid != geteuid())
    {
        strError = NotOurs(strParent, st.st_uid);
        return false;
    }
    if (mkdir(strDir.c_str(), 0700) != 0 && errno != EEXIST)
    {
        strError = strDir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
} // namespace

std::string CDisplaySettings::DefaultPath()
{
    const char* lpConfig = std::getenv("XDG_CONFIG_HOME");
    if (lpConfig && lpConfig[0] == '/')
    {
        return std::string(lpConfig) + "/starcatch/settings.ini";
    }
    const char* lpHome = std::getenv("HOME");
    if (lpHome && lpHome[0] == '/')
    {
        return std::string(lpHome) + "/.config/starcatch/settings.ini";
    }
    return {};
}

bool CDisplaySettings::MakeFolders(const std::string& strPath, std::string& strError)
{
    // The folder above ours (~/.config) is made too when missing; ours is private.
    const size_t nSlash = strPath.rfind('/');
    const std::string strDir = strPath.substr(0, nSlash);
    const size_t nParent = strDir.rfind('/');
    return !((nParent != std::string::npos && nParent > 0 &&
              !MakeDir(strDir.substr(0, nParent), strError)) ||
             !MakeDir(strDir, strError));
}
