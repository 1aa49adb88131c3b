#include "platform/host/sdl/CDisplaySettings.h"

#include "platform/store/CWinText.h"

#include <cstdlib>
#include <windows.h>

// Where the settings live on Windows: the user's roaming application data, as the installed
// game keeps its progress there too.
std::string CDisplaySettings::DefaultPath()
{
    const wchar_t* lpAppData = _wgetenv(L"APPDATA");
    if (!lpAppData || !*lpAppData)
    {
        return {};
    }
    return CWinText::Utf8(lpAppData) + "\\Starcatch\\settings.ini";
}

bool CDisplaySettings::MakeFolders(const std::string& strPath, std::string& strError)
{
    const std::string strDir = CWinText::DirOf(strPath);
    if (!CreateDirectoryW(CWinText::Wide(strDir).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
    {
        strError = strDir + ": " + CWinText::ErrorText(GetLastError());
        return false;
    }
    return true;
}
