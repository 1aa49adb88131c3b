/*
 * Turns a key press or typed text into a display action. Both ways need Alt for resizing, so plus
 * and minus without it give kNone.
 */
#include "platform/host/sdl/CDisplayKeys.h"

#include <SDL.h>

CDisplayKeys::EAction CDisplayKeys::FromKey(int nSdlScancode, int nSdlKeycode, bool bAlt)
{
    // F11 counts with or without Alt, so it is tested before the Alt check below.
    if (nSdlScancode == SDL_SCANCODE_F11 ||
        (bAlt && (nSdlScancode == SDL_SCANCODE_RETURN || nSdlScancode == SDL_SCANCODE_KP_ENTER)))
    {
        return EAction::kFullscreen;
    }
    if (!bAlt)
    {
        return EAction::kNone;
    }
    // The keypad is matched by scancode as well as key code, the main keyboard by key code alone.
    if (nSdlScancode == SDL_SCANCODE_KP_PLUS || nSdlKeycode == SDLK_PLUS ||
        nSdlKeycode == SDLK_EQUALS || nSdlKeycode == SDLK_KP_PLUS)
    {
        return EAction::kLarger;
    }
    if (nSdlScancode == SDL_SCANCODE_KP_MINUS || nSdlKeycode == SDLK_MINUS ||
        nSdlKeycode == SDLK_KP_MINUS)
    {
        return EAction::kSmaller;
    }
    return EAction::kNone;
}

CDisplayKeys::EAction CDisplayKeys::FromText(const std::string& strText, bool bAlt)
{
    if (!bAlt)
    {
        return EAction::kNone;
    }
    if (strText == "+")
    {
        return EAction::kLarger;
    }
    if (strText == "-")
    {
        return EAction::kSmaller;
    }
    return EAction::kNone;
}
