/*
 * Keeps a constant table of settings and answers questions about it: which row a section and key
 * belong to, whether a text is a permitted value, and how the permitted values read in words. Find
 * hands out a pointer into the table, and IsValid and RangeText work from such a row, each
 * branching on its type. The table is fixed at compile time, so its pointers stay good for the
 * whole run and calls may come in any order.
 */
#include "platform/store/CSettingsTable.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using EType = CSettingInfo::EType;
constexpr unsigned kBoth = CSettingInfo::kDesktop | CSettingInfo::kPage;

// The order is the options screen's and the texts'.
constexpr CSettingInfo kRows[] = {
    {"Display", "Scale", EType::kInt, 1, 16, nullptr, "1", CSettingInfo::kDesktop,
     "the window's whole-number scale (until one is chosen, a good share of the screen)"},
    {"Display", "Fullscreen", EType::kBool, 0, 1, nullptr, "0", CSettingInfo::kDesktop,
     "the game fills the screen"},
    {"Display", "Fit", EType::kChoice, 0, 0, "whole|aspect", "aspect", CSettingInfo::kDesktop,
     "full screen where a whole scale would fill too little of the screen: whole keeps the "
     "largest whole scale, aspect fills the height"},
    {"Display", "PauseOnFocusLoss", EType::kBool, 0, 1, nullptr, "1", kBoth,
     "the game stands still while its window or page is in the background"},
    {"Page", "Fit", EType::kChoice, 0, 0, "whole|aspect", "whole", CSettingInfo::kPage,
     "how the field fills the page: whole takes the largest whole scale of 2 or more where one "
     "fits, aspect always as large as fits"},
    {"Replays", "Keep", EType::kInt, 0, 100000, nullptr, "20", kBoth,
     "how many recordings of games are kept, the newest (0: none is recorded)"},
};

// Changes only A to Z, so the answer does not hang on the locale as std::tolower's does, and the
// bytes of UTF-8 sequences pass unchanged.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (Lower(a[i]) != Lower(b[i]))
        {
            return false;
        }
    }
    return true;
}

// An optional sign and at most nine digits: nothing that could overflow.
bool ParseWhole(const std::string& s, int& n)
{
    const size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    // A lone sign or an empty text leaves no digit and is refused. Nine digits reach 999999999,
    // which fits a 32-bit int; leading zeros count too, so "0000000001" fails.
    if (i >= s.size() || s.size() - i > 9 || s.find_first_not_of("0123456789", i) != s.npos)
    {
        return false;
    }
    n = std::atoi(s.c_str());
    return true;
}
} // namespace

std::span<const CSettingInfo> CSettingsTable::Rows()
{
    return kRows;
}

const CSettingInfo* CSettingsTable::Find(std::string_view strSection, std::string_view strKey)
{
    for (const CSettingInfo& info : kRows)
    {
        if (SameWord(info.lpSection, strSection) && SameWord(info.lpKey, strKey))
        {
            return &info;
        }
    }
    return nullptr;
}

bool CSettingsTable::IsValid(const CSettingInfo& info, const std::string& strValue)
{
    switch (info.eType)
    {
    case EType::kInt:
    {
        int n = 0;
        // The text is judged, not tidied: for 1 to 16, "+5" and "007" pass as they stand.
        return ParseWhole(strValue, n) && n >= info.nMin && n <= info.nMax;
    }
    case EType::kBool:
        return strValue == "0" || strValue == "1";
    case EType::kChoice:
        break;
    }
    const std::string_view strChoices = info.lpChoices ? info.lpChoices : "";
    for (size_t nBegin = 0; nBegin <= strChoices.size();)
    {
        // The last word has no '|' after it, so min turns npos into the end. In "whole|aspect" the
        // words begin at 0 and 6, then nBegin becomes 13, past the size of 12, and the loop ends.
        const size_t nEnd = std::min(strChoices.find('|', nBegin), strChoices.size());
        // The match is exact, so "Whole" is refused although Find ignores case in names. Without
        // the test for empty, a row with no choices would accept an empty value.
        if (!strValue.empty() && strChoices.substr(nBegin, nEnd - nBegin) == strValue)
        {
            return true;
        }
        nBegin = nEnd + 1;
    }
    return false;
}

std::string CSettingsTable::RangeText(const CSettingInfo& info)
{
    switch (info.eType)
    {
    case EType::kInt:
        return std::to_string(info.nMin) + " to " + std::to_string(info.nMax);
    case EType::kBool:
        return "0 or 1";
    case EType::kChoice:
        break;
    }
    std::string strText = info.lpChoices ? info.lpChoices : "";
    // The last '|' has to go first, while it can still be told from the others: "a|b|c" becomes
    // "a|b or c", then "a, b or c".
    const size_t nLast = strText.rfind('|');
    if (nLast != std::string::npos)
    {
        strText.replace(nLast, 1, " or ");
    }
    for (size_t n = strText.find('|'); n != std::string::npos; n = strText.find('|', n))
    {
        strText.replace(n, 1, ", ");
    }
    return strText;
}
