#pragma once

#include <cstdio>

// The standard streams as a program started with some of them closed finds them.
class CStdStreams
{
  public:
    // Opens /dev/null onto each of descriptors 0 to 2 that is closed (some launchers start
    // programs so), before anything else is opened: otherwise the next file or connection
    // lands there and gets what is meant for standard error, a warning written into the X
    // protocol stream or the first line of a trace.
    static void OpenClosed();
    // Where --help and --version answer: standard output, but for a windows-subsystem program
    // that was handed none, the console it was started from (a command prompt), where there
    // is one.
    static FILE* ConsoleOut();

  private:
    // Which of descriptors 0 to 2 OpenClosed found closed, one bit each.
    static inline unsigned s_nFoundClosed = 0;
};
