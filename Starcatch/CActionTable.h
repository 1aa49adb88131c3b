#pragma once

#include "platform/input/CGameAction.h"

#include <span>

// The game's actions: what each does, the virtual key the scenes test, its default keys and
// pad buttons, and a line of help. The key map's defaults, the player's bindings, the help
// texts and the options screen all read it, once it is installed.
class CActionTable
{
  public:
    // Up, Down, Left, Right, Start, GoOn, Back.
    static std::span<const CGameAction> Rows();
    // Hands the table to the kit (CGameActions), before any key map is made.
    static void Install();
};
