#pragma once

#include "platform/input/CKeyMap.h"

#include <string_view>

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
        kButtonY = CPadState::kY,
        kStickUp = 32,
        kStickDown,
        kStickLeft,
        kStickRight,
    };
    // The stick counts as pushed past a quarter of its range, measured from the centre in any
    // direction (a round dead zone, so a diagonal needs no more push than an axis), and lets
    // go only below this, so a stick resting near the edge does not flicker.
    static constexpr int kStickOn = 8192;
    static constexpr int kStickOff = 6144;

    explicit CPadDevice(CHost* lpHost = nullptr) : m_lpHost(lpHost) {}
    void Refresh() override;
    // The pads as the host gave them at the last Refresh: buttons and the stick's axes.
    const CPadState& GetPadState() const { return m_Pad; }

    // The key of a button's or a stick direction's name (PadA, PadStickUp ...), -1 for none.
    static int FromName(std::string_view strName);
    // The name of a key, nullptr for none.
    static const char* NameOf(int nKey);
    // The buttons' names: the key scripts press these.
    static int ButtonFromName(std::string_view strName);

  private:
    CHost* m_lpHost;
    CPadState m_Pad;
};
