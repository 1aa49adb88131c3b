/*
 * Supplies the Files and Environment part of the help for a system with XDG directories, as one
 * string literal that the caller must not free.
 */
#include "platform/loop/CUsagePlaces.h"

const char* CUsagePlaces::Text()
{
    // Adjacent literals are joined with nothing between them, so each line carries its own
    // newline. The descriptions start after 28 characters, as kColumn has it in CUsageText.cpp,
    // but here the spaces are counted by hand and nothing wraps.
    return "Files:\n"
           "  Starcatch.ini             progress, in the current directory\n"
           "  $XDG_CONFIG_HOME/starcatch/settings.ini\n"
           "                            the settings above, and the player's keys ([Keys])\n"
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
