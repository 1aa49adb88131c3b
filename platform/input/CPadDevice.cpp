#include "platform/input/CPadDevice.h"

#include "platform/input/CKeys.h"

#include <cstdint>

namespace
{
struct CPadKeyName
{
    const char* lpName;
    int nKey;
};
// clang-format off
constexpr CPadKeyName s_aName[] = {
    {"PadUp", CPadState::kUp},
    {"PadDown", CPadState::kDown},
    {"PadLeft", CPadState::kLeft},
    {"PadRight", CPadState::kRight},
    {"PadA", CPadState::kA},
    {"PadStart", CPadState::kStart},
    {"PadBack", CPadState::kBack},
    {"PadB", CPadState::kB},
    {"PadX", CPadState::kX},
    {"PadY", CPadState::kY},
    {"PadLB", CPadState::kLeftShoulder},
    {"PadRB", CPadState::kRightShoulder},
    {"PadLS", CPadState::kLeftStick},
    {"PadRS", CPadState::kRightStick},
    {"PadGuide", CPadState::kGuide},
    {"PadStickUp", CPadDevice::kStickUp},
    {"PadStickDown", CPadDevice::kStickDown},
    {"PadStickLeft", CPadDevice::kStickLeft},
    {"PadStickRight", CPadDevice::kStickRight},
};
// clang-format on
static_assert(sizeof s_aName / sizeof s_aName[0] == CPadState::kButtonCount + 4,
              "a name for every button and stick direction");

// Sines of the angles, in 1/65536: a direction is on within 67.5 degrees of its axis (the
// stick's eight directions split the circle evenly), and once on stays on within 75 degrees.
constexpr int64_t kSinOn = 25080;  // sin 22.5 degrees
constexpr int64_t kSinOff = 16962; // sin 15 degrees

// One direction: c the stick's reach along it, r2 the square of the stick's distance from the
// centre. Squares keep it in whole numbers.
bool Direction(bool bWasOn, int64_t c, int64_t r2)
{
    const int64_t nReach = bWasOn ? CPadDevice::kStickOff : CPadDevice::kStickOn;
    const int64_t nSin = bWasOn ? kSinOff : kSinOn;
    return c > 0 && r2 >= nReach * nReach && c * c * 65536 * 65536 >= r2 * nSin * nSin;
}
} // namespace

int CPadDevice::FromName(std::string_view strName)
{
    for (const CPadKeyName& name : s_aName)
    {
        if (CKeys::SameName(strName, name.lpName))
        {
            return name.nKey;
        }
    }
    return -1;
}

const char* CPadDevice::NameOf(int nKey)
{
    for (const CPadKeyName& name : s_aName)
    {
        if (nKey == name.nKey)
        {
            return name.lpName;
        }
    }
    return nullptr;
}

int CPadDevice::ButtonFromName(std::string_view strName)
{
    const int nKey = FromName(strName);
    return nKey < CPadState::kButtonCount ? nKey : -1;
}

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
    const int64_t x = pad.nLeftX;
    const int64_t y = pad.nLeftY;
    const int64_t r2 = x * x + y * y;
    const struct
    {
        int nKey;
        int64_t nReach;
    } aStick[] = {
        {kStickUp, -y},
        {kStickDown, y},
        {kStickLeft, -x},
        {kStickRight, x},
    };
    for (const auto& d : aStick)
    {
        const auto n = static_cast<size_t>(d.nKey);
        m_abNow[n] = Direction(m_abBefore[n], d.nReach, r2);
    }
}
