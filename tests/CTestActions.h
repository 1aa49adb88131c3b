#pragma once

#include "platform/input/CGameAction.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"

// The game's actions as the game hands them over, their defaults as the key map has them, for
// the kit's tests that need a table without the game.
struct CTestActions
{
    // clang-format off
    static constexpr CGameAction kTable[] = {
        {"Up", CKeys::kVKeyUp, {CKeys::kUp, CKeys::kKeypad8}, {CPadState::kUp, CPadDevice::kStickUp, -1}, "up"},
        {"Down", CKeys::kVKeyDown, {CKeys::kDown, CKeys::kKeypad2}, {CPadState::kDown, CPadDevice::kStickDown, -1}, "down"},
        {"Left", CKeys::kVKeyLeft, {CKeys::kLeft, CKeys::kKeypad4}, {CPadState::kLeft, CPadDevice::kStickLeft, -1}, "left"},
        {"Right", CKeys::kVKeyRight, {CKeys::kRight, CKeys::kKeypad6}, {CPadState::kRight, CPadDevice::kStickRight, -1}, "right"},
        {"Start", CKeys::kVKeyF2, {CKeys::kF2}, {CPadState::kStart, -1}, "start"},
        {"GoOn", CKeys::kVKeySpace, {CKeys::kSpace}, {CPadState::kA, -1}, "go on"},
        {"Back", CKeys::kVKeyEsc, {CKeys::kEsc}, {CPadState::kBack, -1}, "back"},
    };
    // clang-format on
};
