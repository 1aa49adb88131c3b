#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A replay script for the headless host. Each line is "FRAME KEY down", "FRAME KEY up" or
// "FRAME close"; blank lines and lines starting with '#' are ignored. Frames count from 1.
class CKeyScript
{
  public:
    struct CEvent
    {
        uint64_t nFrame = 0;
        int nScanCode = 0; // 0 for close
        bool bDown = false;
        bool bClose = false;
    };

    // Returns false with "line N: why" in strError.
    bool Parse(const std::string& strText, std::string& strError);
    const std::vector<CEvent>& GetEvents() const { return m_aEvent; }

    // Set-1 scan code of a key name (Esc Up Down Left Right Space Enter F2 F3 KP2 KP4 KP6 KP8
    // KPEnter), 0 for an unknown name.
    static int ScanCodeOf(const std::string& strName);

  private:
    std::vector<CEvent> m_aEvent;
};
