#include "platform/host/sdl/CSdlDesktop.h"

#include <SDL.h>
#include <cstdlib>

bool CSdlDesktop::HasDisplay(std::string& strError)
{
    const char* lpDisplay = std::getenv("DISPLAY");
    const char* lpWayland = std::getenv("WAYLAND_DISPLAY");
    if ((!lpDisplay || !*lpDisplay) && (!lpWayland || !*lpWayland))
    {
        strError = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    return true;
}

void CSdlDesktop::SetWindowClass(const std::string& strClass)
{
    // SDL 2.26 reads it from the environment only; a user's own setting still wins.
    setenv("SDL_VIDEO_X11_WMCLASS", strClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", strClass.c_str(), 0);
}

void CSdlDesktop::ShowMessage(const std::string& strTitle, const std::string& strText,
                              SDL_Window* lpParent)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, strTitle.c_str(), strText.c_str(), lpParent);
}

bool CSdlDesktop::HasStandardError()
{
    return true; // the terminal it was started from, or the session's log
}
