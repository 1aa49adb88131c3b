#include "Starcatch/CCommandLine.h"

#include "platform/store/CMessageText.h"

#include <cstdio>

namespace
{
constexpr const char* kUsageLine = "usage: starcatch [--help] [--version] [--replay FILE]\n";
}

CCommandLine::CCommandLine(const std::vector<std::string>& astrArg)
{
    for (size_t i = 0; i < astrArg.size() && m_eAction != EAction::Refused; ++i)
    {
        const std::string& a = astrArg[i];
        const bool bHelp = a == "--help" || a == "-h";
        if (bHelp || a == "--version")
        {
            m_eAction = bHelp ? EAction::Help : EAction::Version;
            return; // answered whatever follows, as before
        }
        const bool bReplay = a == "--replay";
        if (!bReplay && a != "--startup-error")
        {
            Refuse((a.rfind('-', 0) == 0 ? "unknown option " : "unknown argument ") +
                   CMessageText::Printable(a));
        }
        else if (m_eAction != EAction::Play)
        {
            Refuse("--replay and --startup-error are given once, and not together");
        }
        else if (i + 1 >= astrArg.size() || astrArg[i + 1].empty())
        {
            Refuse(bReplay ? "--replay needs the recording to play"
                           : "--startup-error needs the text to show");
        }
        else
        {
            m_eAction = bReplay ? EAction::Replay : EAction::StartupError;
            m_strValue = astrArg[++i];
        }
    }
}

void CCommandLine::Refuse(const std::string& strWhy)
{
    m_eAction = EAction::Refused;
    m_strError = strWhy;
}

bool CCommandLine::Answer(int& nExit) const
{
    switch (m_eAction)
    {
    case EAction::Help:
        std::fputs(Usage(), stdout);
        nExit = kExitOk;
        return true;
    case EAction::Version:
        std::printf("starcatch %s\n", Version());
        nExit = kExitOk;
        return true;
    case EAction::Refused:
        std::fprintf(stderr, "starcatch: %s\n%s", m_strError.c_str(), kUsageLine);
        nExit = kExitUsage;
        return true;
    default:
        return false;
    }
}

const char* CCommandLine::Version()
{
    return STARCATCH_VERSION;
}

const char* CCommandLine::Usage()
{
    return "usage: starcatch [--help] [--version] [--replay FILE]\n"
           "Touch the bouncing ball without touching the stars.\n"
           "  --replay FILE             play a recorded game again (Esc ends it); nothing is\n"
           "                            written, not even a display change\n"
           "  --startup-error TEXT      say TEXT as the reason the game cannot start, in a\n"
           "                            box too, and exit 1 (the menu's launcher uses it)\n"
           "\n"
           "Keys:\n"
           "  arrows or keypad 8 2 4 6  move (gamepad: D-pad or left stick)\n"
           "  F2                        start a game on the title (gamepad: Start)\n"
           "  Left, Right               choose the starting stage on the title\n"
           "  Space                     next stage, or try again (gamepad: A)\n"
           "  Esc                       back to the title; on the title, quit (gamepad: Back)\n"
           "  P or Pause                pause, and go on (gamepad: Y)\n"
           "The game also pauses while its window is in the background. Section [Keys] of\n"
           "settings.ini chooses other keys (see the README).\n"
           "Display keys:\n"
           "  F11 or Alt+Enter          full screen at the largest whole scale, or back\n"
           "  Alt+Plus, Alt+Minus       the window at 1x, 2x, 3x ...\n"
           "\n"
           "Files:\n"
           "  Starcatch.ini             progress, in the current directory\n"
           "  $XDG_CONFIG_HOME/starcatch/settings.ini\n"
           "                            the window's scale and full screen, pausing in the\n"
           "                            background, the player's keys; [Replays] Keep: how\n"
           "                            many recordings are kept (20; 0: none made)\n"
           "  $XDG_DATA_HOME/starcatch/replays/*.keys\n"
           "                            every game played, recorded (starcatch-headless --keys\n"
           "                            FILE replays one with its trace)\n"
           "  data/*.bmp                pictures: the current directory, beside the program,\n"
           "                            then the installed data directory\n"
           "Environment:\n"
           "  XDG_CONFIG_HOME           settings (default ~/.config)\n"
           "  XDG_DATA_HOME             the menu's folder for progress, and the recordings'\n"
           "                            (default ~/.local/share)\n"
           "  XDG_RUNTIME_DIR, XDG_CACHE_HOME\n"
           "                            where the single-copy lock lives\n"
           "  DISPLAY, WAYLAND_DISPLAY  the display to open the window on\n"
           "  SDL_VIDEODRIVER           SDL's video driver (offscreen or dummy only when named)\n"
           "  SDL_GAMECONTROLLERCONFIG  extra gamepad mappings\n";
}
