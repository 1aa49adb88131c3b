/*
 * Turns a settings row into menu text and works out the value before or after its present one.
 * Nothing is stored here: each method takes the row, and the value as text where it needs one, and
 * returns new text, so saving the result is left to the caller.
 */
#include "platform/menu/CSettingSteps.h"

#include "platform/input/CKeys.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace
{
struct CLabel
{
    const char* lpSection;
    const char* lpKey;
    const char* lpLabel;
};
constexpr CLabel s_aLabel[] = {
    {"Display", "Scale", "Window scale"},  {"Display", "Fullscreen", "Full screen"},
    {"Display", "Fit", "Full screen fit"}, {"Display", "PauseOnFocusLoss", "Pause on focus loss"},
    {"Page", "Fit", "Field fit"},          {"Replays", "Keep", "Recordings kept"},
};

// The step up from n.
long StepAbove(long n)
{
    if (n < 10)
    {
        return 1;
    }
    if (n < 50)
    {
        return 5;
    }
    // From 50 on the step is the largest power of ten not above n: 70 steps by 10, 100 by 100,
    // 2500 by 1000.
    long nStep = 10;
    while (nStep * 10 <= n)
    {
        nStep *= 10;
    }
    return nStep;
}

// Splits at each bar and gives at least one word, an empty one for null, so Step can divide by the
// count.
std::vector<std::string> Words(const char* lpChoices)
{
    std::vector<std::string> astr;
    std::string str = lpChoices ? lpChoices : "";
    size_t nStart = 0;
    for (;;)
    {
        const size_t nBar = str.find('|', nStart);
        astr.push_back(str.substr(nStart, nBar == std::string::npos ? nBar : nBar - nStart));
        if (nBar == std::string::npos)
        {
            return astr;
        }
        nStart = nBar + 1;
    }
}
} // namespace

std::string CSettingSteps::Label(const CSettingInfo& info)
{
    for (const CLabel& label : s_aLabel)
    {
        if (CKeys::SameName(info.lpSection, label.lpSection) &&
            CKeys::SameName(info.lpKey, label.lpKey))
        {
            return label.lpLabel;
        }
    }
    // "PauseOnHidden" -> "Pause on hidden"
    std::string str;
    for (const char* lp = info.lpKey; *lp; ++lp)
    {
        const bool bUpper = *lp >= 'A' && *lp <= 'Z';
        if (bUpper && !str.empty())
        {
            str += ' ';
            str += static_cast<char>(*lp - 'A' + 'a');
        }
        else
        {
            str += *lp;
        }
    }
    return str;
}

std::string CSettingSteps::ValueText(const CSettingInfo& info, const std::string& strValue)
{
    if (info.eType == CSettingInfo::EType::kBool)
    {
        return strValue == "1" ? "on" : "off";
    }
    return strValue;
}

std::string CSettingSteps::Step(const CSettingInfo& info, const std::string& strValue,
                                int nDirection)
{
    switch (info.eType)
    {
    case CSettingInfo::EType::kBool:
        return strValue == "1" ? "0" : "1";
    case CSettingInfo::EType::kChoice:
    {
        const std::vector<std::string> astr = Words(info.lpChoices);
        const auto it = std::find(astr.begin(), astr.end(), strValue);
        const std::ptrdiff_t nCount = std::ssize(astr);
        // A value not among the words counts as the first. Adding nCount keeps the remainder from
        // going negative: of three words, down from the first is (0 - 1 + 3) % 3 = 2, the last.
        const std::ptrdiff_t nAt = it == astr.end() ? 0 : it - astr.begin();
        return astr[static_cast<size_t>((nAt + nDirection + nCount) % nCount)];
    }
    case CSettingInfo::EType::kInt:
        break;
    }
    const long n = std::clamp(std::strtol(strValue.c_str(), nullptr, 10),
                              static_cast<long>(info.nMin), static_cast<long>(info.nMax));
    // Going down takes the step that led up to n, hence n - 1: from 100 it is StepAbove(99) = 10,
    // giving 90, where StepAbove(100) would drop straight to 0.
    const long nNext = nDirection > 0 ? n + StepAbove(n) : n - StepAbove(std::max(0L, n - 1));
    return std::to_string(
        std::clamp(nNext, static_cast<long>(info.nMin), static_cast<long>(info.nMax)));
}
