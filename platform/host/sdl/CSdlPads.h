#pragma once

#include "platform/CHost.h"

#include <map>
#include <memory>

struct _SDL_GameController;
union SDL_Event;

// The gamepads SDL knows as game controllers, opened as they are plugged in and closed as they
// are pulled out, so a pad pulled out while a direction is held lets go of it.
class CSdlPads
{
  public:
    CSdlPads();
    ~CSdlPads();
    CSdlPads(const CSdlPads&) = delete;
    CSdlPads& operator=(const CSdlPads&) = delete;

    // Takes the controller events; others are left alone.
    void HandleEvent(const SDL_Event& ev);
    // Every open pad together; a button pressed and released between two calls still reads
    // as down once.
    void GetState(CPadState& state);
    size_t GetCount() const { return m_mapPad.size(); }

  private:
    struct CControllerDeleter
    {
        void operator()(_SDL_GameController* p) const;
    };
    bool m_bInit = false;
    std::map<int, std::unique_ptr<_SDL_GameController, CControllerDeleter>> m_mapPad;
    std::array<bool, CPadState::kButtonCount> m_abLatched{};
};
