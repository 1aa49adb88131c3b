#pragma once

// The standard streams as a program started with some of them closed finds them.
class CStdStreams
{
  public:
    // Opens /dev/null onto each of descriptors 0 to 2 that is closed (some launchers start
    // programs so), before anything else is opened: otherwise the next file or connection
    // lands there and gets what is meant for standard error, a warning written into the X
    // protocol stream or the first line of a trace.
    static void OpenClosed();
    // Before --help or --version is answered: a windows-subsystem program has no console of
    // its own, so standard output and error that nobody handed over go to the console it was
    // started from, where there is one. Elsewhere they are where they always were.
    static void UseParentConsole();

  private:
    // Which of descriptors 0 to 2 OpenClosed found closed, one bit each.
    static inline unsigned s_nFoundClosed = 0;
};
