#pragma once

#include "platform/host/sdl/CDisplayLayout.h"

#include <string>

class CSettings;

// The window's display choices as the host works with them, a view of the settings' [Display]
// rows: Scale (the window's whole-number scale), Fullscreen and Fit (how full screen uses a
// screen that a whole scale would fill too little).
class CDisplaySettings
{
  public:
    int m_nScale = 1;
    bool m_bScaleSaved = false; // the file named a scale: the first start's size is not used
    bool m_bFullscreen = false;
    CDisplayLayout::EFit m_eFit = CDisplayLayout::EFit::kAspect;

    // Takes the choices from the settings; a scale they do not give leaves m_nScale as it is.
    void Read(const CSettings& settings);
    // The three written at once, in one change of the file.
    bool Save(CSettings& settings, std::string& strError) const;
};
