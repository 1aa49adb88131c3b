#pragma once

#include "platform/input/CKeyMapHook.h"

#include <string>
#include <vector>

// A replay's key bindings, applied to the game's key map before its first frame, in the
// window and in the runner alike.
class CReplayBindings final : public CKeyMapHook
{
  public:
    explicit CReplayBindings(std::vector<std::string> astrBinding)
        : m_astrBinding(std::move(astrBinding))
    {
    }
    void OnFirstRefresh(CKeyMap& map) override;

  private:
    std::vector<std::string> m_astrBinding;
};
