#pragma once

#include "platform/input/CKeyMap.h"

// Device 1: gamepads, read through the host. Its keys are the pad's buttons and the four
// directions of the left stick, each a key of its own, so the key map combines them with the
// keyboard as it combines any two physical keys.
class CPadDevice : public CKeyDevice
{
  public:
    enum EKey
    {
        kButtonUp = CPadState::kUp,
        kButtonDown = CPadState::kDown,
        kButtonLeft = CPadState::kLeft,
        kButtonRight = CPadState::kRight,
        kButtonA = CPadState::kA,
        kButtonStart = CPadState::kStart,
        kButtonBack = CPadState::kBack,
        kStickUp = 8,
        kStickDown,
        kStickLeft,
        kStickRight,
    };
    // A direction of the stick turns on past a quarter of its range and off again only below
    // this, so a stick resting near the edge does not flicker.
    static constexpr int kStickOn = 8192;
    static constexpr int kStickOff = 6144;

    explicit CPadDevice(CHost* lpHost = nullptr) : m_lpHost(lpHost) {}
    void Refresh() override;
    // The pads as the host gave them at the last Refresh: buttons and the stick's axes.
    const CPadState& GetPadState() const { return m_Pad; }

  private:
    CHost* m_lpHost;
    CPadState m_Pad;
};
