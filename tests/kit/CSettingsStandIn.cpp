// Stands in for the store's settings until they land: in memory only.
#include "platform/store/CSettings.h"

#include <cstdlib>
#include <string>

namespace
{
constexpr CSettingInfo s_aRow[] = {
    {"Display", "Scale", CSettingInfo::EType::kInt, 1, 16, nullptr, "1", 1, "window scale"},
    {"Display", "Fullscreen", CSettingInfo::EType::kBool, 0, 1, nullptr, "0", 1, "full screen"},
    {"Display", "Fit", CSettingInfo::EType::kChoice, 0, 0, "whole|aspect", "aspect", 1, "fit"},
    {"Display", "PauseOnFocusLoss", CSettingInfo::EType::kBool, 0, 1, nullptr, "1", 1, "pause"},
    {"Replays", "Keep", CSettingInfo::EType::kInt, 0, 100000, nullptr, "20", 3, "kept"},
};
std::string Id(const char* a, const char* b)
{
    // The line break keeps section and key apart: without it "ab" with "c" and "a" with "bc" would
    // share one map entry.
    return std::string(a) + "\n" + b;
}
} // namespace

std::span<const CSettingInfo> CSettingsTable::Rows()
{
    return s_aRow;
}
const CSettingInfo* CSettingsTable::Find(std::string_view s, std::string_view k)
{
    for (const CSettingInfo& i : s_aRow)
    {
        if (s == i.lpSection && k == i.lpKey)
        {
            return &i;
        }
    }
    return nullptr;
}
bool CSettingsTable::IsValid(const CSettingInfo&, const std::string&)
{
    // Accepts anything, and Set does not ask it: Display/Scale takes "99" here although its row
    // ends at 16.
    return true;
}
std::string CSettingsTable::RangeText(const CSettingInfo&)
{
    return {};
}
std::string CSettings::Get(const char* s, const char* k) const
{
    const auto it = m_mapGiven.find(Id(s, k));
    // A value that was set wins over the row's default. A pair that was never set must have a row
    // in s_aRow, as its default is read from there.
    return it != m_mapGiven.end() ? it->second : CSettingsTable::Find(s, k)->lpDefault;
}
int CSettings::GetInt(const char* s, const char* k) const
{
    // Text that does not start with a number gives 0, with no error.
    return std::atoi(Get(s, k).c_str());
}
bool CSettings::GetBool(const char* s, const char* k) const
{
    // Just the exact text "1" is true; "true" or "01" reads as false.
    return Get(s, k) == "1";
}
bool CSettings::Set(const char* s, const char* k, const std::string& v, std::string&)
{
    m_mapGiven[Id(s, k)] = v;
    // Counts calls, not differences: setting the value already held still raises it.
    ++m_nChanges;
    return true;
}
bool CSettings::SetKeyLines(const std::vector<std::string>& a, std::string&)
{
    m_astrKeyLines = a;
    ++m_nChanges;
    return true;
}
