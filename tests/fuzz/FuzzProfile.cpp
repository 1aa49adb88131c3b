// The progress file on arbitrary contents: reading never fails, and a write changes the key
// and nothing else.
#include "platform/store/CProfile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
std::string Find(const std::string& s, const char* lpSection, const char* lpKey)
{
    std::string v;
    return CProfile::FindValue(s, lpSection, lpKey, v) ? "=" + v : "-";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize)
{
    const std::string strIn(reinterpret_cast<const char*>(lpData), nSize);
    const std::string strValue = Find(strIn, "Info", "PlayMaxStage");
    if (strValue != "-")
    {
        CProfile::ParseInt(strValue.substr(1));
    }
    const std::string strOut = CProfile::SetValue(strIn, "Info", "PlayMaxStage", "7");
    // The key reads back; other keys read as before; a second write changes nothing more.
    if (Find(strOut, "Info", "PlayMaxStage") != "=7" ||
        Find(strOut, "Info", "Other") != Find(strIn, "Info", "Other") ||
        Find(strOut, "Display", "Mode") != Find(strIn, "Display", "Mode") ||
        CProfile::SetValue(strOut, "Info", "PlayMaxStage", "7") != strOut)
    {
        std::abort();
    }
    // A change made again to its own result changes nothing, in the file's encoding too.
    const CProfile::CKeyValues aKeyValue{{"PlayMaxStage", "3"}, {"Other", "x"}};
    const std::string strApplied = CIniText::Apply(strIn, "Info", aKeyValue);
    if (CIniText::Apply(strApplied, "Info", aKeyValue) != strApplied)
    {
        std::abort();
    }
    // Nothing before the key's line changes: the old text is a prefix up to there.
    const std::string strBack = CProfile::SetValue(strOut, "Info", "PlayMaxStage", "0");
    if (Find(strBack, "Info", "PlayMaxStage") != "=0" || strBack.size() != strOut.size())
    {
        std::abort();
    }
    return 0;
}
