#include "platform/host/sdl/CSdlDesktop.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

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

namespace
{
// SDL shows a box from a child process of its own and waits for it through every signal: a
// box alone (at start-up) is shown from a child of ours instead, in a process group of its
// own, so that SIGTERM or SIGINT take the box away (SDL's child with it) and end the wait.
// Returns the signal that ended it, 0 when the player closed it, -1 when no child could be made.
int ShowInChild(const std::string& strTitle, const std::string& strText)
{
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    for (const int nSignal : {SIGTERM, SIGINT})
    {
        // One the program was started ignoring (SIGINT in a script's background job) is
        // ignored here too, as the game ignores it.
        struct sigaction act
        {
        };
        if (sigaction(nSignal, nullptr, &act) != 0 || act.sa_handler != SIG_IGN)
        {
            sigaddset(&set, nSignal);
        }
    }
    sigprocmask(SIG_BLOCK, &set, &old);
    const pid_t pid = fork();
    if (pid == 0)
    {
        setpgid(0, 0);
        sigprocmask(SIG_SETMASK, &old, nullptr);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, strTitle.c_str(), strText.c_str(),
                                 nullptr);
        _exit(0);
    }
    int nSignal = pid < 0 ? -1 : 0;
    if (pid > 0)
    {
        setpgid(pid, pid); // also here: a signal may come before the child has run
        for (;;)
        {
            siginfo_t info{};
            const int n = sigwaitinfo(&set, &info);
            if (n == SIGTERM || n == SIGINT)
            {
                nSignal = n;
                kill(-pid, SIGKILL);
            }
            int nStatus = 0;
            const pid_t r = waitpid(pid, &nStatus, nSignal ? 0 : WNOHANG);
            if (r == pid || (r < 0 && errno != EINTR))
            {
                break;
            }
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return nSignal;
}
} // namespace

void CSdlDesktop::ShowMessage(const std::string& strTitle, const std::string& strText,
                              SDL_Window* lpParent)
{
    if (!lpParent)
    {
        const int nSignal = ShowInChild(strTitle, strText);
        if (nSignal > 0)
        {
            // Handed on as it came, to whoever handles it (SDL makes it a quit request).
            struct sigaction act
            {
            };
            if (sigaction(nSignal, nullptr, &act) == 0 && act.sa_handler != SIG_DFL)
            {
                raise(nSignal);
            }
        }
        if (nSignal >= 0)
        {
            return;
        }
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, strTitle.c_str(), strText.c_str(), lpParent);
}

bool CSdlDesktop::HasStandardError()
{
    return true; // the terminal it was started from, or the session's log
}
