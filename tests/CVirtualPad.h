/*
 * Attaches a virtual SDL controller on construction and detaches it on destruction, or earlier
 * when a test calls Detach.
 */
#pragma once

#include <SDL.h>

// A virtual game controller, as SDL makes them for tests: buttons and axes set by hand.
struct CVirtualPad
{
    int nIndex = -1;
    CVirtualPad()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Starcatch test pad";
        nIndex = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~CVirtualPad() { Detach(); }
    CVirtualPad(const CVirtualPad&) = delete;
    CVirtualPad& operator=(const CVirtualPad&) = delete;
    void Detach()
    {
        // Resetting nIndex makes a second call do nothing, so the destructor can follow an
        // explicit Detach.
        if (nIndex >= 0)
        {
            SDL_JoystickDetachVirtual(nIndex);
            nIndex = -1;
        }
    }
    SDL_Joystick* Get() const
    {
        // SDL looks only among opened joysticks here, so the result is null until something has
        // opened the device.
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(nIndex));
    }
};
