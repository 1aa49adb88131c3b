#pragma once

#include <string>

// The texts made from the settings table and the game's actions (CGameActions), so that none
// is written by hand: --help's keys and settings, the README's tables and the manual page's
// sections. Keys and buttons are named as [Keys] lines name them.
class CUsageText
{
  public:
    enum class EForm
    {
        kTerminal, // --help: two columns within 80, the second from column 29
        kMarkdown, // a table
        kRoff,     // .TP paragraphs
    };
    // Each action with its default keys and pad buttons, then the pause the loop keeps
    // (CKeyMap::GetPause).
    static std::string Keys(EForm eForm);
    // The rows of settings.ini whose place (CSettingInfo::EPlace bits) is among nPlaces, with
    // their values, defaults and help.
    static std::string Settings(EForm eForm, unsigned nPlaces);
};
