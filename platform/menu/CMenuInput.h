#pragma once

class CKeyDevice;

// The menu's own keys, whatever the player bound to the game's actions, so no binding can
// lock the player out of the options: the arrows and the keypad's, Enter, Space and Esc; the
// pad's D-pad and stick, A, and B (and Back) to go back.
class CMenuInput
{
  public:
    enum class ECommand
    {
        kNone,
        kUp,
        kDown,
        kLeft,
        kRight,
        kChoose,
        kBack,
    };
    struct CPress
    {
        ECommand eCommand = ECommand::kNone;
        bool bPad = false;
        int nKey = 0; // the key that gave it: a set-1 code, or a CPadDevice key
    };
    // The first of the menu's keys that went down at the last refresh.
    static CPress Read(const CKeyDevice& keyboard, const CKeyDevice& pad);
    // The first key of either device that went down at the last refresh: one to bind.
    static bool NewKey(const CKeyDevice& keyboard, const CKeyDevice& pad, bool& bPad, int& nKey);
    // Whether any key of either device is held.
    static bool IsAnyDown(const CKeyDevice& keyboard, const CKeyDevice& pad);
};
