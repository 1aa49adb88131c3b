#include "Starcatch/CCommandLine.h"

#include "platform/loop/CStdStreams.h"

#include <cstdio>
#include <cstring>

bool CCommandLine::Answer(int argc, const char* const* argv, int& nExit)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
        {
            std::fputs(Usage(), CStdStreams::ConsoleOut());
            nExit = kExitOk;
            return true;
        }
        if (std::strcmp(a, "--version") == 0)
        {
            std::fprintf(CStdStreams::ConsoleOut(), "starcatch %s\n", Version());
            nExit = kExitOk;
            return true;
        }
    }
    return false;
}

bool CCommandLine::FindReplay(int argc, const char* const* argv, std::string& strFile,
                              std::string& strError)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--replay") == 0)
        {
            if (i + 1 >= argc || !*argv[i + 1])
            {
                strError = "--replay needs the recording to play";
                return false;
            }
            strFile = argv[i + 1];
            return true;
        }
    }
    return false;
}

const char* CCommandLine::Version()
{
    return STARCATCH_VERSION;
}

const char* CCommandLine::Usage()
{
    return "usage: starcatch [--help] [--version] [--replay FILE]\n"
           "Touch the bouncing ball without touching the stars.\n"
           "  --replay FILE             play a recorded game again (Esc ends it)\n"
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
