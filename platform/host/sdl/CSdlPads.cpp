/*
 * Merges the game controllers SDL has open into one pad state. The constructor and the device
 * events keep a map of open controllers under their joystick instance ids, and button presses are
 * latched as their events arrive. GetState joins those latches with what SDL reports as held at
 * that moment and clears them, so events have to reach HandleEvent before the state is asked for.
 */
#include "platform/host/sdl/CSdlPads.h"

#include <SDL.h>
#include <cstdlib>

namespace
{
// Gives -1 for an SDL button the pad state has no place for; callers test for that before using
// the result as an index.
int ButtonOf(int nSdlButton)
{
    switch (nSdlButton)
    {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return CPadState::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return CPadState::kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return CPadState::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return CPadState::kRight;
    case SDL_CONTROLLER_BUTTON_A:
        return CPadState::kA;
    case SDL_CONTROLLER_BUTTON_START:
        return CPadState::kStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return CPadState::kBack;
    case SDL_CONTROLLER_BUTTON_B:
        return CPadState::kB;
    case SDL_CONTROLLER_BUTTON_X:
        return CPadState::kX;
    case SDL_CONTROLLER_BUTTON_Y:
        return CPadState::kY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return CPadState::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return CPadState::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return CPadState::kLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return CPadState::kRightStick;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return CPadState::kGuide;
    default:
        return -1;
    }
}

// The axis value pushed further from the centre.
int Further(int a, int b)
{
    // Axis values are 16-bit numbers widened to int, so even -32768 has an absolute value. On a
    // tie the first one stays.
    return std::abs(b) > std::abs(a) ? b : a;
}
} // namespace

void CSdlPads::CControllerDeleter::operator()(_SDL_GameController* p) const
{
    SDL_GameControllerClose(p);
}

CSdlPads::CSdlPads()
{
    // Without the subsystem the game simply has no pads.
    m_bInit = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_bInit)
    {
        return;
    }
    // Pads already plugged in also arrive as "added" events; opening them here as well makes
    // them usable from the first frame.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_IsGameController(i))
        {
            if (SDL_GameController* lp = SDL_GameControllerOpen(i))
            {
                // The loop's index can shift as pads come and go, while the instance id stays with
                // a pad as long as it is connected, so the id is the key.
                m_mapPad[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(lp))].reset(lp);
            }
        }
    }
}

CSdlPads::~CSdlPads()
{
    // The controllers must close before the subsystem does; left to the member's own destruction
    // they would close after SDL_QuitSubSystem.
    m_mapPad.clear();
    if (m_bInit)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void CSdlPads::HandleEvent(const SDL_Event& ev)
{
    switch (ev.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        // In this event "which" is a device index, good for opening; in the removed event it is
        // the instance id, the map's key.
        if (SDL_GameController* lp = SDL_GameControllerOpen(ev.cdevice.which))
        {
            const int nId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(lp));
            if (m_mapPad.count(nId))
            {
                SDL_GameControllerClose(lp); // already open: SDL counts opens
            }
            else
            {
                m_mapPad[nId].reset(lp);
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        m_mapPad.erase(ev.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        // Releases need no case of their own: GetState polls what is held, and the latch only
        // covers a press that is over by then.
        if (int nButton = ButtonOf(ev.cbutton.button); nButton >= 0)
        {
            m_abLatched[static_cast<size_t>(nButton)] = true;
        }
        break;
    default:
        break;
    }
}

void CSdlPads::GetState(CPadState& state)
{
    state = CPadState{};
    state.abButton = m_abLatched;
    m_abLatched.fill(false);
    for (const auto& [nId, lpPad] : m_mapPad)
    {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        {
            const int nButton = ButtonOf(b);
            if (nButton >= 0 &&
                SDL_GameControllerGetButton(lpPad.get(), static_cast<SDL_GameControllerButton>(b)))
            {
                state.abButton[static_cast<size_t>(nButton)] = true;
            }
        }
        // Each axis is merged by itself and is not latched: 3000 on one pad and -9000 on another
        // give -9000, and X and Y may come from different pads.
        state.nLeftX = Further(state.nLeftX,
                               SDL_GameControllerGetAxis(lpPad.get(), SDL_CONTROLLER_AXIS_LEFTX));
        state.nLeftY = Further(state.nLeftY,
                               SDL_GameControllerGetAxis(lpPad.get(), SDL_CONTROLLER_AXIS_LEFTY));
    }
}
