#pragma once

#include "platform/host/sdl/CInstanceLock.h"

#include <string>

class CSdlHost;

// The window program's start, apart from the game: what stops it is said on standard error
// and, where there is a display, in a message box too (started from a menu or a file manager,
// the player sees no terminal); then the single-copy lock, held as long as this lives.
class CDesktopStart
{
  public:
    static constexpr int kExitFailed = 1;

    explicit CDesktopStart(CSdlHost& host) : m_Host(host) {}

    // Says why the start stops, and gives kExitFailed to exit with.
    int Fail(const std::string& strWhy);
    // Whether a window can be opened; false when not, said on standard error (no box can be).
    bool CheckDisplay();
    // Takes the single-copy lock for the game: false with the code to exit with when another
    // copy runs (asked to come to the front) or holds the lock without answering (said).
    bool TakeLock(int& nExit);

  private:
    CSdlHost& m_Host;
    CInstanceLock m_Lock;
};
