#pragma once

#include "platform/host/sdl/CDisplayLayout.h"

#include <string>

// The player's display choices, kept apart from the game's progress file: settings.ini in the
// user's config folder (CUserFolders: by default ~/.config/starcatch/settings.ini;
// %APPDATA%\Starcatch\settings.ini on Windows, or beside the portable program),
// section [Display], keys Scale (the window's whole-number scale), Fullscreen (0 or 1) and Fit
// (whole or aspect: how full screen uses a screen that a whole scale would fill too little).
class CDisplaySettings
{
  public:
    static constexpr int kMaxScale = 16;

    int m_nScale = 1;
    bool m_bScaleSaved = false; // the file named a scale: the first start's size is not used
    bool m_bFullscreen = false;
    CDisplayLayout::EFit m_eFit = CDisplayLayout::EFit::kAspect;

    // "" when the environment gives no place.
    static std::string DefaultPath();
    // A missing file leaves the defaults and says nothing. An unreadable file, or a value out
    // of range, is ignored with the reason in strWarning (one line); the rest is still used.
    bool Load(const std::string& strPath, std::string& strWarning);
    // Replaces the file atomically, making its directory (0700) when needed.
    bool Save(const std::string& strPath, std::string& strError) const;
};
