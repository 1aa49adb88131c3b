#pragma once

#include "platform/CHost.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A replay script for the headless host. Each line is "FRAME KEY down", "FRAME KEY up",
// "FRAME AXIS VALUE" or "FRAME close"; blank lines and lines starting with '#' are ignored.
// Frames count from 1. KEY is a keyboard key by its name in the key table or a gamepad button
// (PadUp PadDown PadLeft PadRight PadA PadStart PadBack PadB PadX PadY ...); AXIS is the left
// stick's PadLeftX or PadLeftY, VALUE from -32768 to 32767. "FRAME keys LINE" changes the
// player's key bindings from that frame on, as the options screen does: the frame's "keys"
// lines, each one line of settings.ini's [Keys] taken verbatim, are the whole new bindings, and
// one "FRAME keys" with nothing after it stands for the defaults.
class CKeyScript
{
  public:
    // Small, as a long recording holds millions.
    struct CEvent
    {
        uint64_t nFrame = 0;
        int16_t nScanCode = 0; // 0 for close and pad events
        int16_t nAxisValue = 0;
        int8_t nPadButton = -1; // a CPadState button, or -1
        int8_t nPadAxis = -1;   // 0 left stick x, 1 left stick y, or -1
        bool bDown = false;
        bool bClose = false;
    };

    // The bindings from a frame on.
    struct CBindingChange
    {
        uint64_t nFrame = 0;
        std::vector<std::string> astrLine;
    };

    // Returns false with "line N: why" in strError.
    bool Parse(const std::string& strText, std::string& strError);
    // The same a line at a time, for a file that holds other lines too: false with the reason
    // (without the line's number) for a line that is no event; Finish once all are added.
    bool AddLine(std::string_view strLine, std::string& strWhy);
    void Finish();
    // Room for about n events, from a count of the lines.
    void Reserve(size_t n) { m_aEvent.reserve(n); }
    const std::vector<CEvent>& GetEvents() const { return m_aEvent; }
    const std::vector<CBindingChange>& GetBindingChanges() const { return m_aBindingChange; }
    // The last of the changes due by nFrame from nNext on into astrLine, nNext moved past
    // them; false when none is due.
    static bool DueBindings(const std::vector<CBindingChange>& aChange, uint64_t nFrame,
                            size_t& nNext, std::vector<std::string>& astrLine);
    // Applies one event to the keys and pads it changes; false for a close.
    static bool Apply(const CEvent& ev, CKeyboardState& abKey, CPadState& pad);

    // The next line of strText from nPos (its line end and a carriage return before it left
    // off), nPos moved past it; false at the text's end.
    static bool NextLine(std::string_view strText, size_t& nPos, std::string_view& strLine);

    // Set-1 scan code of a key name (any of the key table's), 0 for an unknown name.
    static int ScanCodeOf(const std::string& strName);
    // The CPadState button of a name, or -1; and the name of a button.
    static int PadButtonOf(const std::string& strName);
    static const char* PadButtonName(int nButton);

  private:
    void AddBindingLine(uint64_t nFrame, std::string_view strRest);

    std::vector<CEvent> m_aEvent;
    std::vector<CBindingChange> m_aBindingChange;
};
