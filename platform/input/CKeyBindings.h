#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CKeyMap;
struct CGameAction;

// The player's own keys and pad buttons for the game's actions, as settings.ini's [Keys]
// section gives them: one line per action, "Up = W Up PadUp PadStickUp", names from the key
// table (CKeys) and the pad's (CPadDevice), in any case, apart by spaces or commas. An action
// that names keys plays on those instead of its default keys, one that names pad buttons on
// those instead of its default buttons; what it does not name keeps its defaults. The actions
// are the game's (CGameActions), as it handed them to the kit.
class CKeyBindings
{
  public:
    // Reads the section's lines (comments starting with ';' or '#' are skipped). A line with
    // an unknown action or an unknown name, or with no name at all, is left out, so its action
    // keeps its defaults; false then, with one short line saying what was left out in
    // strWarning ("left out ...", the first few named, the others counted).
    bool Parse(const std::vector<std::string>& astrLine, std::string& strWarning);
    // Puts the bindings into the key map, whose defaults are still there. A key or button
    // bound to an action no longer pauses.
    void Apply(CKeyMap& keys) const;
    // The bindings as lines that Parse reads back to the same, in the actions' order.
    std::vector<std::string> ToLines() const;
    bool IsEmpty() const { return m_aBinding.empty(); }

  private:
    struct CBinding
    {
        std::ptrdiff_t nAction = 0; // its place in the game's table, for the order
        const CGameAction* lpAction = nullptr;
        std::vector<int> anKey; // set-1 codes
        std::vector<int> anPad; // CPadDevice keys
    };
    std::vector<CBinding> m_aBinding;
};
