/*
 * Builds the paths of the player's folders from the environment, which is read anew at each call,
 * and finds which parents of a folder are not there yet. File extends what Path gives, and an
 * empty string passes through both as the sign that no folder is known. MakeFor cuts the folder
 * out of a file's path for Make, which takes the levels to create from MissingAbove.
 */
#include "platform/store/CUserFolders.h"

#include <cstdlib>
#include <sys/stat.h>

// The XDG folders: a variable that names no absolute path is passed over, as the XDG rules
// ask, for the default under HOME.
namespace
{
std::string Under(const char* lpVariable, const char* lpDefault)
{
    const char* lpValue = std::getenv(lpVariable);
    if (lpValue && lpValue[0] == '/')
    {
        return std::string(lpValue) + "/starcatch";
    }
    const char* lpHome = std::getenv("HOME");
    if (lpHome && lpHome[0] == '/')
    {
        return std::string(lpHome) + lpDefault;
    }
    return {};
}
} // namespace

std::string CUserFolders::Path(EFolder eFolder)
{
    if (eFolder == EFolder::kConfig)
    {
        return Under("XDG_CONFIG_HOME", "/.config/starcatch");
    }
    const std::string strData = Under("XDG_DATA_HOME", "/.local/share/starcatch");
    // Without the test for empty, a missing environment would turn into "/replays" at the root.
    return eFolder == EFolder::kReplays && !strData.empty() ? strData + "/replays" : strData;
}

std::string CUserFolders::File(EFolder eFolder, const std::string& strName)
{
    const std::string strDir = Path(eFolder);
    return strDir.empty() ? strDir : strDir + "/" + strName;
}

std::string CUserFolders::Missing(EFolder eFolder)
{
    return eFolder == EFolder::kConfig ? "neither XDG_CONFIG_HOME nor HOME is set"
                                       : "neither XDG_DATA_HOME nor HOME is set";
}

std::vector<std::string> CUserFolders::MissingAbove(const std::string& strDir)
{
    std::vector<std::string> astrDir;
    struct stat st
    {
    };
    // The root itself is never listed: "/a/b/c" tries "/a/b", then "/a", whose only slash is at 0.
    for (std::string s = strDir; s.rfind('/') != std::string::npos && s.rfind('/') > 0;)
    {
        s = s.substr(0, s.rfind('/'));
        // Any failure of stat counts as missing. The first folder found ends the walk, since those
        // above it must exist too.
        if (stat(s.c_str(), &st) == 0)
        {
            break;
        }
        astrDir.push_back(s);
    }
    return astrDir;
}

bool CUserFolders::MakeFor(const std::string& strFile, std::string& strError)
{
    const size_t nSlash = strFile.rfind('/');
    // No slash means the current folder and a slash at 0 the root; neither is made, and that is a
    // success.
    return nSlash == std::string::npos || nSlash == 0 || Make(strFile.substr(0, nSlash), strError);
}
