#pragma once

#include <span>
#include <string>
#include <string_view>

// One of the player's settings as settings.ini holds it: where it is, what it may be, what it
// is when the file does not say, and the line of help that --help, the manual page, the README
// and the options screen show.
struct CSettingInfo
{
    enum class EType
    {
        kInt,    // a whole number from nMin to nMax
        kBool,   // 0 or 1
        kChoice, // one of lpChoices' words, apart by '|'
    };
    // Where a setting means something: the desktop window (Linux and Windows), the page.
    enum EPlace : unsigned
    {
        kDesktop = 1,
        kPage = 2,
    };
    const char* lpSection;
    const char* lpKey;
    EType eType;
    int nMin;
    int nMax;
    const char* lpChoices; // kChoice only, else nullptr
    const char* lpDefault; // as the file would hold it
    unsigned nPlaces;      // EPlace bits
    const char* lpHelp;    // one line, no full stop
};

// The table of every setting the kit reads. The [Keys] section is not in it: its lines are the
// game's actions (CGameAction), one per action.
class CSettingsTable
{
  public:
    static std::span<const CSettingInfo> Rows();
    // The row of a section and key (the case of ASCII letters aside), nullptr for none.
    static const CSettingInfo* Find(std::string_view strSection, std::string_view strKey);
    // Whether strValue is one the row allows, as the file would hold it.
    static bool IsValid(const CSettingInfo& info, const std::string& strValue);
    // "1 to 16", "0 or 1", "whole or aspect": what a value may be, in words.
    static std::string RangeText(const CSettingInfo& info);
};
