#include "platform/input/CPadDevice.h"

namespace
{
// One direction of an axis with hysteresis: nValue already signed so that the direction is
// positive.
bool Direction(bool bWasOn, int nValue)
{
    return bWasOn ? nValue >= CPadDevice::kStickOff : nValue >= CPadDevice::kStickOn;
}
} // namespace

void CPadDevice::Refresh()
{
    m_abBefore = m_abNow;
    m_abNow.fill(false);
    CHost* lpHost = m_lpHost ? m_lpHost : CHost::GetCurrent();
    m_Pad = CPadState{};
    if (lpHost)
    {
        lpHost->GetPadState(m_Pad);
    }
    const CPadState& pad = m_Pad;
    for (int i = 0; i < CPadState::kButtonCount; ++i)
    {
        m_abNow[static_cast<size_t>(i)] = pad.abButton[static_cast<size_t>(i)];
    }
    const struct
    {
        int nKey;
        int nValue;
    } aStick[] = {
        {kStickUp, -pad.nLeftY},
        {kStickDown, pad.nLeftY},
        {kStickLeft, -pad.nLeftX},
        {kStickRight, pad.nLeftX},
    };
    for (const auto& d : aStick)
    {
        const auto n = static_cast<size_t>(d.nKey);
        m_abNow[n] = Direction(m_abBefore[n], d.nValue);
    }
}
