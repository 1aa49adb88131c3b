#include "platform/host/sdl/CDisplaySettings.h"

#include "platform/store/CFile.h"
#include "platform/store/CIniText.h"
#include "platform/store/CMessageText.h"
#include "platform/store/CProfile.h"
#include "platform/store/CSafeFile.h"
#include "platform/store/CUserFolders.h"

#include <cstdlib>

namespace
{
constexpr size_t kMaxSettingsFile = 64 * 1024;

bool IsNumber(const std::string& s)
{
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    return i < s.size() && s.size() - i <= 9 &&
           s.find_first_not_of("0123456789", i) == std::string::npos;
}
} // namespace

std::string CDisplaySettings::DefaultPath()
{
    return CUserFolders::File(CUserFolders::EFolder::kConfig, "settings.ini");
}

bool CDisplaySettings::Load(const std::string& strPath, std::string& strWarning)
{
    if (strPath.empty())
    {
        return true;
    }
    std::string strData, strError;
    switch (CFile::ReadWhole(strPath, kMaxSettingsFile, strData, strError))
    {
    case CFile::EOpen::Missing:
        return true; // the defaults, as on a first start
    case CFile::EOpen::Failed:
        strWarning = strPath + " is ignored: " + strError;
        return false;
    case CFile::EOpen::Opened:
        break;
    }
    // Saved "as Unicode" by an editor, it is read as the progress file is, and a write keeps
    // its encoding.
    strData = CIniText::ToText(strData);
    std::string strScale, strFullscreen, strFit;
    std::string strBad;
    if (CIniText::FindValue(strData, "Display", "Scale", strScale))
    {
        const int n = IsNumber(strScale) ? std::atoi(strScale.c_str()) : 0;
        if (n >= 1 && n <= kMaxScale)
        {
            m_nScale = n;
            m_bScaleSaved = true;
        }
        else
        {
            strBad += " Scale=" + CMessageText::Printable(strScale);
        }
    }
    if (CIniText::FindValue(strData, "Display", "Fullscreen", strFullscreen))
    {
        if (strFullscreen == "0" || strFullscreen == "1")
        {
            m_bFullscreen = strFullscreen == "1";
        }
        else
        {
            strBad += " Fullscreen=" + CMessageText::Printable(strFullscreen);
        }
    }
    if (CIniText::FindValue(strData, "Display", "Fit", strFit))
    {
        if (strFit == "whole" || strFit == "aspect")
        {
            m_eFit =
                strFit == "whole" ? CDisplayLayout::EFit::kWhole : CDisplayLayout::EFit::kAspect;
        }
        else
        {
            strBad += " Fit=" + CMessageText::Printable(strFit);
        }
    }
    if (!strBad.empty())
    {
        strWarning = strPath + ": ignored what is out of range:" + strBad;
        return false;
    }
    return true;
}

bool CDisplaySettings::Save(const std::string& strPath, std::string& strError) const
{
    if (strPath.empty())
    {
        strError = "no place for the settings (" +
                   CUserFolders::Missing(CUserFolders::EFolder::kConfig) + ")";
        return false;
    }
    if (!CUserFolders::MakeFor(strPath, strError))
    {
        return false;
    }
    const CIniText::CKeyValues aKeyValue{
        {"Scale", std::to_string(m_nScale)},
        {"Fullscreen", m_bFullscreen ? "1" : "0"},
        {"Fit", m_eFit == CDisplayLayout::EFit::kWhole ? "whole" : "aspect"}};
    const auto edit = [&](const std::string& strOld)
    { return CIniText::Apply(strOld, "Display", aKeyValue); };
    // Written by the progress file's rules and within its size, but not through its read
    // cache, which holds the progress file.
    std::string strWhy;
    const CSafeFile::EWrite e = CSafeFile::Write(strPath, CProfile::kMaxFileSize, edit, {}, strWhy);
    if (e == CSafeFile::EWrite::Failed || e == CSafeFile::EWrite::Refused)
    {
        strError = strPath + ": " + strWhy;
        return false;
    }
    return true;
}
