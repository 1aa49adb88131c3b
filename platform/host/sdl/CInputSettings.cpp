/*
 * Loads the key lines and the focus-loss choice from one settings file into the members, which
 * keep their values when the path is empty or the file cannot be read.
 */
#include "platform/host/sdl/CInputSettings.h"

#include "platform/store/CFile.h"
#include "platform/store/CIniText.h"
#include "platform/store/CMessageText.h"

namespace
{
constexpr size_t kMaxSettingsFile = 64 * 1024;
} // namespace

bool CInputSettings::Load(const std::string& strPath, std::string& strWarning)
{
    if (strPath.empty())
    {
        return true;
    }
    std::string strData, strError;
    switch (CFile::ReadWhole(strPath, kMaxSettingsFile, strData, strError))
    {
    case CFile::EOpen::Missing:
        return true;
    case CFile::EOpen::Failed:
        // The display settings say so already: the same file.
        return true;
    case CFile::EOpen::Opened:
        break;
    }
    strData = CIniText::ToText(strData);
    // Taken before the check below, so a bad PauseOnFocusLoss makes Load return false but does not
    // lose the key lines.
    m_astrKeys = CIniText::SectionLines(strData, "Keys");
    std::string strPause;
    if (CIniText::FindValue(strData, "Display", "PauseOnFocusLoss", strPause))
    {
        // Only the exact texts 0 and 1 count; anything else leaves the flag unchanged.
        if (strPause != "0" && strPause != "1")
        {
            strWarning = strPath + ": ignored what is out of range: PauseOnFocusLoss=" +
                         CMessageText::Printable(strPause);
            return false;
        }
        m_bPauseOnFocusLoss = strPause == "1";
    }
    return true;
}
