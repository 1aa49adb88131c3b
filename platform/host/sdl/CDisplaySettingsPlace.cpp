#include "platform/host/sdl/CDisplaySettings.h"

#include "platform/store/CSafeFile.h"

#include <cstdlib>

// Where the settings live on a system of XDG folders, and how their folders are made.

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
              !CSafeFile::MakeOwnDir(strDir.substr(0, nParent), strError)) ||
             !CSafeFile::MakeOwnDir(strDir, strError));
}
