#include "Starcatch/CCommandLine.h"

#include "platform/loop/CStdStreams.h"
#include "platform/loop/CUsagePlaces.h"

#include <cstdio>
#include <cstring>
#include <string>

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
    const char* lpKeys =
        "usage: starcatch [--help] [--version] [--replay FILE]\n"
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
        "\n";
    static const std::string s_strUsage = std::string(lpKeys) + CUsagePlaces::Text();
    return s_strUsage.c_str();
}
