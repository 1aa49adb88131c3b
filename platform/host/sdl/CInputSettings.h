#pragma once

#include <string>
#include <vector>

// The player's input choices in the display settings' file (CDisplaySettings::DefaultPath):
// section [Display], key PauseOnFocusLoss (1, the default: the game stands still while the
// window is in the background; 0: it runs on), and the [Keys] section's lines, which the game
// reads as its key bindings.
class CInputSettings
{
  public:
    bool m_bPauseOnFocusLoss = true;
    std::vector<std::string> m_astrKeys;

    // A missing file leaves the defaults and says nothing; an unreadable file or a value out
    // of range is ignored with the reason in strWarning (one line).
    bool Load(const std::string& strPath, std::string& strWarning);
};
