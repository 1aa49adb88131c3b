#pragma once

class CHost;

// Runs the game on a host: the shared body of both executables.
class CStarcatch
{
  public:
    // Makes the data directories known, then runs the main window. Returns the exit code.
    static int Run(CHost& host);
};
