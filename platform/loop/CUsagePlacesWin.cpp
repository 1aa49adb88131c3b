/*
 * Supplies the Files and Environment part of the help with the Windows folders; it defines the
 * same function as CUsagePlaces.cpp, so a program links only one of the two.
 */
#include "platform/loop/CUsagePlaces.h"

const char* CUsagePlaces::Text()
{
    // Each doubled backslash prints as one, so a line with one path separator has its description
    // one column further right here than in the output, where it starts after 28 characters.
    return "Files:\n"
           "  Starcatch.ini             progress, in the current folder (the program's own\n"
           "                            when started from Explorer)\n"
           "  %APPDATA%\\Starcatch\\settings.ini\n"
           "                            the settings above, and the player's keys ([Keys])\n"
           "  %APPDATA%\\Starcatch\\replays\\*.keys\n"
           "                            every game played, recorded (starcatch-headless.exe\n"
           "                            --keys FILE replays one with its trace)\n"
           "  portable.txt              beside the program (as the zip has it): settings.ini\n"
           "                            and replays\\ are kept beside the program instead\n"
           "  data\\*.bmp                pictures: the current folder, then the program's\n"
           "  font\\                     the font and its licence, beside the program\n"
           "Environment:\n"
           "  APPDATA                   the folder of the settings and the recordings\n"
           "  SDL_GAMECONTROLLERCONFIG  extra gamepad mappings\n";
}
