#include "platform/host/sdl/CSdlDesktop.h"

#include "platform/store/CWinText.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

bool CSdlDesktop::HasDisplay(std::string&)
{
    return true; // a Windows session always has its desktop
}

void CSdlDesktop::SetWindowClass(const std::string& strClass)
{
    // The class a second copy looks for; SDL registers it when its video starts.
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        s_bRegistered = SDL_RegisterApp(strClass.c_str(), 0, nullptr) == 0;
    }
}

void CSdlDesktop::ShowMessage(const std::string& strTitle, const std::string& strText,
                              SDL_Window* lpParent)
{
    HWND hParent = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (lpParent && SDL_GetWindowWMInfo(lpParent, &info))
    {
        hParent = info.info.win.window;
    }
    MessageBoxW(hParent, CWinText::Wide(strText).c_str(), CWinText::Wide(strTitle).c_str(),
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

bool CSdlDesktop::HasStandardError()
{
    return false; // started from Explorer or a shortcut, it goes nowhere
}
