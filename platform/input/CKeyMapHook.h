#pragma once

#include "platform/CHost.h"

#include <string>
#include <vector>

// Told of every key map's snapshots, for recording a game: the entry point chooses one
// (CKeyMap::SetHook), the game never sees it.
class CKeyMapHook
{
  public:
    // Each frame's snapshot of the keyboard and the pads as the host gave it (the display
    // keys already taken out), before any virtual key is read from it.
    virtual void OnSnapshot(const CKeyboardState& /*abKey*/, const CPadState& /*pad*/) {}
    // The player's key bindings changed while the game runs: these lines (none for the
    // defaults) hold from the next snapshot on.
    virtual void OnKeyBindings(const std::vector<std::string>& /*astrLine*/) {}
    // The frame of the last snapshot never runs: the window closed, or the player quit the
    // game, while it stood still. A replay would run it, so a recording leaves it out.
    virtual void OnSnapshotDropped() {}

  protected:
    ~CKeyMapHook() = default;
};
