#pragma once

#include "platform/CHost.h"

#include <cstdint>
#include <string>
#include <vector>

// A replay script for the headless host. Each line is "FRAME KEY down", "FRAME KEY up",
// "FRAME AXIS VALUE" or "FRAME close"; blank lines and lines starting with '#' are ignored.
// Frames count from 1. KEY is a keyboard key by its name in the key table or a gamepad button
// (PadUp PadDown PadLeft PadRight PadA PadStart PadBack PadB PadX PadY ...); AXIS is the left
// stick's PadLeftX or PadLeftY, VALUE from -32768 to 32767.
class CKeyScript
{
  public:
    struct CEvent
    {
        uint64_t nFrame = 0;
        int nScanCode = 0; // 0 for close and pad events
        bool bDown = false;
        bool bClose = false;
        int nPadButton = -1; // a CPadState button, or -1
        int nPadAxis = -1;   // 0 left stick x, 1 left stick y, or -1
        int nAxisValue = 0;
    };

    // Returns false with "line N: why" in strError.
    bool Parse(const std::string& strText, std::string& strError);
    const std::vector<CEvent>& GetEvents() const { return m_aEvent; }
    // Applies one event to the keys and pads it changes; false for a close.
    static bool Apply(const CEvent& ev, CKeyboardState& abKey, CPadState& pad);

    // Set-1 scan code of a key name (any of the key table's), 0 for an unknown name.
    static int ScanCodeOf(const std::string& strName);
    // The CPadState button of a name, or -1; and the name of a button.
    static int PadButtonOf(const std::string& strName);
    static const char* PadButtonName(int nButton);

  private:
    std::vector<CEvent> m_aEvent;
};
