#pragma once

#include "platform/CHost.h"

class CKeyMap;

// Told of every key map's snapshots, for recording a game or setting up its replay: the
// entry point chooses one (CKeyMap::SetHook), the game never sees it.
class CKeyMapHook
{
  public:
    // Before the map's first snapshot: the map is set up, the first frame about to read it.
    virtual void OnFirstRefresh(CKeyMap& /*map*/) {}
    // Each frame's snapshot of the keyboard and the pads as the host gave it (the display
    // keys already taken out), before any virtual key is read from it.
    virtual void OnSnapshot(const CKeyboardState& /*abKey*/, const CPadState& /*pad*/) {}

  protected:
    ~CKeyMapHook() = default;
};
