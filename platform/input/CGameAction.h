#pragma once

#include <span>

// One of the game's actions as the game's table gives it to the kit: its name as [Keys] names
// it (what it does: "GoOn", not "Space"), the key map's virtual key, its default keyboard keys
// (set-1 codes) and pad keys (CPadDevice keys), and its line of help. Lists end at the first 0
// key or -1 pad key.
struct CGameAction
{
    static constexpr int kMaxKeys = 4;
    const char* lpName;
    int nVKey;
    int anKey[kMaxKeys];
    int anPad[kMaxKeys];
    const char* lpHelp;
};

// The game hands its table to the kit once, before the key map and bindings read it; the key
// map's defaults, the bindings, the options screen and the generated texts all read it here.
class CGameActions
{
  public:
    static void Set(std::span<const CGameAction> aAction) { s_aAction = aAction; }
    static std::span<const CGameAction> Get() { return s_aAction; }

  private:
    static inline std::span<const CGameAction> s_aAction;
};
