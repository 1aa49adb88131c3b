#pragma once

#include "platform/input/CGameAction.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"

// A game's actions for the kit's own tests, handed to the kit while the object lives: the
// game's names, virtual keys and default keys, so the cases press what a player presses.
class CTestActions
{
  public:
    CTestActions() { CGameActions::Set(s_aAction); }
    ~CTestActions() { CGameActions::Set({}); }
    CTestActions(const CTestActions&) = delete;
    CTestActions& operator=(const CTestActions&) = delete;

  private:
    using K = CKeys;
    using P = CPadDevice;
    static constexpr CGameAction s_aAction[] = {
        {"Up", K::kVKeyUp, {K::kUp, K::kKeypad8}, {P::kButtonUp, P::kStickUp, -1}, ""},
        {"Down", K::kVKeyDown, {K::kDown, K::kKeypad2}, {P::kButtonDown, P::kStickDown, -1}, ""},
        {"Left", K::kVKeyLeft, {K::kLeft, K::kKeypad4}, {P::kButtonLeft, P::kStickLeft, -1}, ""},
        {"Right",
         K::kVKeyRight,
         {K::kRight, K::kKeypad6},
         {P::kButtonRight, P::kStickRight, -1},
         ""},
        {"Start", K::kVKeyF2, {K::kF2}, {P::kButtonStart, -1}, ""},
        {"GoOn", K::kVKeySpace, {K::kSpace}, {P::kButtonA, -1}, ""},
        {"Back", K::kVKeyEsc, {K::kEsc}, {P::kButtonBack, -1}, ""},
    };
};
