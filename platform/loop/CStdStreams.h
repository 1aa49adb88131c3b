#pragma once

#include <string>
#include <vector>

// The standard streams as a program started with some of them closed finds them.
class CStdStreams
{
  public:
    // Opens /dev/null onto each of descriptors 0 to 2 that is closed (some launchers start
    // programs so), before anything else is opened: otherwise the next file or connection
    // lands there and gets what is meant for standard error, a warning written into the X
    // protocol stream or the first line of a trace.
    static void OpenClosed();
    // The program's arguments as UTF-8, its own name left out: every program reads them here
    // and nowhere else, so a system that hands them over otherwise changes only this.
    static std::vector<std::string> Arguments(int argc, const char* const* argv);
};
