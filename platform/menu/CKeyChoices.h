#pragma once

#include "platform/input/CGameAction.h"

#include <cstddef>
#include <string>
#include <vector>

// The keys of each of the game's actions as the options' Keys screen shows and changes them:
// the game's defaults (CGameActions) with the player's [Keys] lines over them, and back into
// lines that CKeyBindings reads to the same.
class CKeyChoices
{
  public:
    // Reads the section's lines. A line the bindings would leave out is kept as it stands
    // (written back after the menu's own lines), so nothing the player wrote is lost.
    void Load(const std::vector<std::string>& astrLine);

    size_t GetCount() const { return m_aChoice.size(); }
    const CGameAction& GetAction(size_t nAction) const;
    // "Up KP8 / PadUp PadStickUp": the keys the action plays on now.
    std::string Describe(size_t nAction) const;

    // Makes nKey the action's one key on its device (the keyboard's set-1 code, or a
    // CPadDevice key). Refused with the reason: a display key, a pause key, or one that
    // another action plays on.
    bool Bind(size_t nAction, bool bPad, int nKey, std::string& strWhy);
    // Every action on its defaults, and no line left.
    void Restore();
    std::vector<std::string> ToLines() const;

    // "Space", "PadA".
    static std::string KeyName(bool bPad, int nKey);

  private:
    struct CChoice
    {
        std::vector<int> anKey;
        std::vector<int> anPad;
        bool bKeysGiven = false;
        bool bPadGiven = false;
    };
    void SetDefaults();
    // Why nKey cannot be bound to nAction, "" when it can.
    std::string Refusal(size_t nAction, bool bPad, int nKey) const;

    std::vector<CChoice> m_aChoice;      // one per action, in the game's order
    std::vector<std::string> m_astrKept; // lines the bindings leave out, as they were
};
