#pragma once

// The end of the desktop game's --help: where this system keeps the game's files, and what in
// the environment changes it.
class CUsagePlaces
{
  public:
    static const char* Text();
};
