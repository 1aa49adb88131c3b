#include "Starcatch/CActionTable.h"

#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"

namespace
{
using enum CKeys::EScan;
using enum CPadDevice::EKey;

// The pads play like the keyboard: D-pad and stick steer, A goes on as Space does, Start
// starts a game as F2 does, Back is Esc.
constexpr CGameAction s_aAction[] = {
    {"Up", CKeys::kVKeyUp, {kUp, kKeypad8}, {kButtonUp, kStickUp, -1}, "move up"},
    {"Down", CKeys::kVKeyDown, {kDown, kKeypad2}, {kButtonDown, kStickDown, -1}, "move down"},
    {"Left",
     CKeys::kVKeyLeft,
     {kLeft, kKeypad4},
     {kButtonLeft, kStickLeft, -1},
     "move left; on the title, the stage before"},
    {"Right",
     CKeys::kVKeyRight,
     {kRight, kKeypad6},
     {kButtonRight, kStickRight, -1},
     "move right; on the title, the next stage"},
    {"Start", CKeys::kVKeyF2, {kF2}, {kButtonStart, -1}, "start a game from the title"},
    {"GoOn",
     CKeys::kVKeySpace,
     {kSpace},
     {kButtonA, -1},
     "go on after a stage is cleared, or try it again"},
    {"Back",
     CKeys::kVKeyEsc,
     {kEsc},
     {kButtonBack, -1},
     "back to the title; on the title, quit the game"},
};
} // namespace

std::span<const CGameAction> CActionTable::Rows()
{
    return s_aAction;
}

void CActionTable::Install()
{
    CGameActions::Set(s_aAction);
}
