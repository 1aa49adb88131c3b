#pragma once

#include <string>

// The display keys by what they mean on the player's layout, never by where the key is: F11
// and Alt+Enter switch full screen; Alt with the keyboard's plus (or equals, plus's unshifted
// key on many layouts) or the keypad's makes the window larger, with minus smaller.
class CDisplayKeys
{
  public:
    enum class EAction
    {
        kNone,
        kFullscreen,
        kLarger,
        kSmaller,
    };

    // A key going down: its SDL scancode and key code (the layout's meaning), with Alt held
    // or not.
    static EAction FromKey(int nSdlScancode, int nSdlKeycode, bool bAlt);
    // The text a key typed. SDL gives the number row's keys their digits as key codes on
    // every layout, so the French minus (on 6) is known only by the text it types.
    static EAction FromText(const std::string& strText, bool bAlt);
};
