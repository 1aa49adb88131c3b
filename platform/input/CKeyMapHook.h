#pragma once

#include "platform/CHost.h"

// Told of every key map's snapshots, for recording a game: the entry point chooses one
// (CKeyMap::SetHook), the game never sees it.
class CKeyMapHook
{
  public:
    // Each frame's snapshot of the keyboard and the pads as the host gave it (the display
    // keys already taken out), before any virtual key is read from it.
    virtual void OnSnapshot(const CKeyboardState& /*abKey*/, const CPadState& /*pad*/) {}

  protected:
    ~CKeyMapHook() = default;
};
