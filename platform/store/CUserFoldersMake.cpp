#include "platform/store/CUserFolders.h"

#include "platform/store/CSafeFile.h"

// The same on every system: the missing folders made from the top down, each the user's own
// (~/.local/share may not be there yet).
bool CUserFolders::Make(const std::string& strDir, std::string& strError)
{
    const std::vector<std::string> astrAbove = MissingAbove(strDir);
    for (auto it = astrAbove.rbegin(); it != astrAbove.rend(); ++it)
    {
        if (!CSafeFile::MakeOwnDir(*it, strError))
        {
            return false;
        }
    }
    return CSafeFile::MakeOwnDir(strDir, strError);
}
