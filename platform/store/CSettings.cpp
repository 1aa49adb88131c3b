/*
 * Holds the settings in memory as the values the file gives, and falls back to the table's
 * defaults for the rest. Load fills that state from the file, and the getters read it without
 * touching the disk. Both setters change memory first, count the change, then hand an edit of the
 * file's text to Write, which decides whether the disk is touched at all. Load comes before any
 * setter that is to reach the file, since it sets the path and notes whether the file could be
 * read.
 */
#include "platform/store/CSettings.h"

#include "platform/store/CIniText.h"
#include "platform/store/CMessageText.h"
#include "platform/store/CUserFolders.h"

#include <cstdlib>

namespace
{
std::string MapKey(const CSettingInfo& info)
{
    // The line break keeps pairs apart that would otherwise run together: "ab" with "c" and "a"
    // with "bc" give different keys.
    return std::string(info.lpSection) + "\n" + info.lpKey;
}

const CSettingInfo& Row(const char* lpSection, const char* lpKey)
{
    const CSettingInfo* lpInfo = CSettingsTable::Find(lpSection, lpKey);
    if (!lpInfo)
    {
        std::abort(); // a name the table lacks: the caller's fault, found by any test
    }
    return *lpInfo;
}
} // namespace

std::string CSettings::DefaultPath()
{
    return CUserFolders::File(CUserFolders::EFolder::kConfig, "settings.ini");
}

// False means there is a warning to show, not that nothing was loaded: values in range are kept
// beside rejected ones. Old state is cleared first, so a failed load leaves the defaults.
bool CSettings::Load(const std::string& strPath, std::string& strWarning)
{
    m_strPath = strPath;
    m_mapGiven.clear();
    m_astrKeyLines.clear();
    m_bUnreadable = false;
    if (strPath.empty())
    {
        return true;
    }
    // Read as the progress file is: another user's link is not followed, nothing but a
    // regular file is opened.
    std::string strTarget, strWhy, strData;
    CSafeFile::CStamp stamp;
    switch (CSafeFile::Find(strPath, strTarget, stamp, strWhy))
    {
    case CSafeFile::EFind::Missing:
        return true; // the defaults, as on a first start
    case CSafeFile::EFind::Found:
        if (CSafeFile::Read(strTarget, kMaxFileSize, strData, strWhy))
        {
            break;
        }
        [[fallthrough]];
    case CSafeFile::EFind::Refused:
    case CSafeFile::EFind::Failed:
        // Makes Write refuse later, so a file whose contents are unknown is not overwritten. A
        // missing file does not set this, so a first change can create it.
        m_bUnreadable = true;
        strWarning = strPath + " is ignored: " + strWhy;
        return false;
    }
    // Saved "as Unicode" by an editor, it is read as the progress file is, and a write keeps
    // its encoding.
    const std::string strText = CIniText::ToText(strData);
    m_astrKeyLines = CIniText::SectionLines(strText, "Keys");
    std::string strBad;
    for (const CSettingInfo& info : CSettingsTable::Rows())
    {
        std::string strValue;
        if (!CIniText::FindValue(strText, info.lpSection, info.lpKey, strValue))
        {
            continue;
        }
        if (CSettingsTable::IsValid(info, strValue))
        {
            // Only checked values enter the map, here and in Set, so Get need not check again.
            m_mapGiven[MapKey(info)] = strValue;
        }
        else
        {
            strBad += std::string(" ") + info.lpKey + "=" + CMessageText::Printable(strValue) +
                      " (" + CSettingsTable::RangeText(info) + ")";
        }
    }
    if (!strBad.empty())
    {
        strWarning = strPath + ": ignored what is out of range:" + strBad;
        return false;
    }
    return true;
}

std::string CSettings::Get(const char* lpSection, const char* lpKey) const
{
    const CSettingInfo& info = Row(lpSection, lpKey);
    const auto it = m_mapGiven.find(MapKey(info));
    return it != m_mapGiven.end() ? it->second : info.lpDefault;
}

int CSettings::GetInt(const char* lpSection, const char* lpKey) const
{
    return std::atoi(Get(lpSection, lpKey).c_str());
}

bool CSettings::GetBool(const char* lpSection, const char* lpKey) const
{
    return Get(lpSection, lpKey) == "1";
}

bool CSettings::IsGiven(const char* lpSection, const char* lpKey) const
{
    // True also when the given value equals the default.
    return m_mapGiven.count(MapKey(Row(lpSection, lpKey))) != 0;
}

bool CSettings::Set(const char* lpSection, const char* lpKey, const std::string& strValue,
                    std::string& strError)
{
    return Set(lpSection, CIniText::CKeyValues{{lpKey, strValue}}, strError);
}

// All or nothing: every pair is checked before the map changes, so one bad value among three
// leaves the other two unset as well.
bool CSettings::Set(const char* lpSection, const CIniText::CKeyValues& aKeyValue,
                    std::string& strError)
{
    CIniText::CKeyValues aChanged;
    for (const auto& [strKey, strValue] : aKeyValue)
    {
        const CSettingInfo* lpInfo = CSettingsTable::Find(lpSection, strKey);
        if (!lpInfo || !CSettingsTable::IsValid(*lpInfo, strValue))
        {
            strError = std::string(lpSection) + " " + strKey + " cannot be " +
                       CMessageText::Quoted("", strValue) +
                       (lpInfo ? " (" + CSettingsTable::RangeText(*lpInfo) + ")" : "");
            return false;
        }
        const auto it = m_mapGiven.find(MapKey(*lpInfo));
        // A key not yet given counts as changed even when the value is its default, so the choice
        // is written out.
        if (it == m_mapGiven.end() || it->second != strValue)
        {
            aChanged.emplace_back(lpInfo->lpKey, strValue);
        }
    }
    if (aChanged.empty())
    {
        return true; // the file says so already
    }
    for (const auto& [strKey, strValue] : aChanged)
    {
        // The new value holds for this run whatever Write returns.
        m_mapGiven[MapKey(Row(lpSection, strKey.c_str()))] = strValue;
    }
    ++m_nChanges;
    const std::string strSection = Row(lpSection, aChanged[0].first.c_str()).lpSection;
    // The edit gets the file's bytes as they are at the write, not those Load saw. It can run
    // twice when a replacement falls back to writing in place, so it must depend on strOld alone.
    return Write([&](const std::string& strOld)
                 { return CIniText::Apply(strOld, strSection, aChanged); },
                 strError);
}

bool CSettings::SetKeyLines(const std::vector<std::string>& astrLine, std::string& strError)
{
    if (astrLine == m_astrKeyLines)
    {
        return true;
    }
    m_astrKeyLines = astrLine;
    ++m_nChanges;
    return Write([&](const std::string& strOld)
                 { return CIniText::ApplyLines(strOld, "Keys", astrLine); },
                 strError);
}

bool CSettings::Write(const CSafeFile::FEdit& edit, std::string& strError)
{
    // Tested before the path and the unreadable mark, so such a run reports no error for either.
    if (!m_bWritable)
    {
        return true; // this run's only, as asked
    }
    if (m_strPath.empty())
    {
        strError = "no place for the settings (" +
                   CUserFolders::Missing(CUserFolders::EFolder::kConfig) + ")";
        return false;
    }
    if (m_bUnreadable)
    {
        strError = m_strPath + " is left alone: it could not be read";
        return false;
    }
    if (!CUserFolders::MakeFor(m_strPath, strError))
    {
        return false;
    }
    std::string strWhy;
    const CSafeFile::EWrite e = CSafeFile::Write(m_strPath, kMaxFileSize, edit, {}, strWhy);
    // Unchanged and InPlace count as success too; a reason given with InPlace is dropped.
    if (e == CSafeFile::EWrite::Failed || e == CSafeFile::EWrite::Refused)
    {
        strError = m_strPath + ": " + strWhy;
        return false;
    }
    return true;
}
