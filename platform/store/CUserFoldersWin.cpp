#include "platform/store/CUserFolders.h"

#include "platform/store/CFileLocator.h"
#include "platform/store/CWinText.h"

#include <cstdlib>
#include <windows.h>

// Windows: the user's roaming application data, where the installed game's shortcut keeps its
// progress too; or, with portable.txt beside the program, the program's own folder.
namespace
{
std::string Top()
{
    const std::string strProgram = CFileLocator::GetExecutableDir();
    if (!strProgram.empty())
    {
        const DWORD nAttributes =
            GetFileAttributesW(CWinText::Wide(strProgram + "\\portable.txt").c_str());
        if (nAttributes != INVALID_FILE_ATTRIBUTES && !(nAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            return strProgram;
        }
    }
    const wchar_t* lpAppData = _wgetenv(L"APPDATA");
    if (!lpAppData || !*lpAppData)
    {
        return {};
    }
    return CWinText::Utf8(lpAppData) + "\\Starcatch";
}
} // namespace

std::string CUserFolders::Path(EFolder eFolder)
{
    const std::string strTop = Top();
    return eFolder == EFolder::kReplays && !strTop.empty() ? strTop + "\\replays" : strTop;
}

std::string CUserFolders::File(EFolder eFolder, const std::string& strName)
{
    const std::string strDir = Path(eFolder);
    return strDir.empty() ? strDir : strDir + "\\" + strName;
}

std::string CUserFolders::Missing(EFolder)
{
    return "APPDATA is not set";
}

std::vector<std::string> CUserFolders::MissingAbove(const std::string& strDir)
{
    // Up to a drive ("C:", "C:\\"), which is never made.
    std::vector<std::string> astrDir;
    for (std::string s = CWinText::DirOf(strDir);
         s.size() > 3 && GetFileAttributesW(CWinText::Wide(s).c_str()) == INVALID_FILE_ATTRIBUTES;
         s = CWinText::DirOf(s))
    {
        astrDir.push_back(s);
    }
    return astrDir;
}

bool CUserFolders::MakeFor(const std::string& strFile, std::string& strError)
{
    const std::string strDir = CWinText::DirOf(strFile);
    return strDir == "." || strDir.size() <= 3 || Make(strDir, strError);
}
