#pragma once

class CHost;
class CReplayFile;

// starcatch --replay FILE: the recorded game in the window, at its pace, from the progress it
// carries, which stays in memory: the directory's file is neither read nor written.
class CWindowReplay
{
  public:
    static int Run(CHost& host, const CReplayFile& replay);
};
