#pragma once

#include <string>

struct SDL_Window;

// What the SDL host asks of the system around SDL: whether there is a display at all, the
// window class the desktop groups the window by, and the message box. Each system has its
// file (CSdlDesktop.cpp, CSdlDesktopWin.cpp), chosen by the build.
class CSdlDesktop
{
  public:
    // False with the reason when no display can be reached (video drivers that would run
    // the game unseen are not counted).
    static bool HasDisplay(std::string& strError);
    // Before SDL's video starts.
    static void SetWindowClass(const std::string& strClass);
    // A modal box over lpParent, or alone when it is nullptr.
    static void ShowMessage(const std::string& strTitle, const std::string& strText,
                            SDL_Window* lpParent);
    // Whether the player can see standard error: a windows-subsystem program has none.
    static bool HasStandardError();
};
