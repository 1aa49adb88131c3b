/*
 * Reads the keyboard and the pad for the menu: as a command, as a new key to bind, or as a test
 * for anything held. A press counts on the refresh at which its key is down and was not down
 * before, so a held key gives one command and does not repeat. When several keys go down at once
 * the first in table order wins, keyboard before pad, and the others are not reported.
 */
#include "platform/menu/CMenuInput.h"

#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"

namespace
{
using ECommand = CMenuInput::ECommand;
struct CMenuKey
{
    // Tells which device nKey belongs to, since the number alone does not.
    bool bPad;
    int nKey;
    ECommand eCommand;
};
constexpr CMenuKey s_aKey[] = {
    {false, CKeys::kUp, ECommand::kUp},
    {false, CKeys::kKeypad8, ECommand::kUp},
    {false, CKeys::kDown, ECommand::kDown},
    {false, CKeys::kKeypad2, ECommand::kDown},
    {false, CKeys::kLeft, ECommand::kLeft},
    {false, CKeys::kKeypad4, ECommand::kLeft},
    {false, CKeys::kRight, ECommand::kRight},
    {false, CKeys::kKeypad6, ECommand::kRight},
    {false, CKeys::kEnter, ECommand::kChoose},
    {false, CKeys::kKeypadEnter, ECommand::kChoose},
    {false, CKeys::kSpace, ECommand::kChoose},
    {false, CKeys::kEsc, ECommand::kBack},
    {true, CPadDevice::kButtonUp, ECommand::kUp},
    {true, CPadDevice::kStickUp, ECommand::kUp},
    {true, CPadDevice::kButtonDown, ECommand::kDown},
    {true, CPadDevice::kStickDown, ECommand::kDown},
    {true, CPadDevice::kButtonLeft, ECommand::kLeft},
    {true, CPadDevice::kStickLeft, ECommand::kLeft},
    {true, CPadDevice::kButtonRight, ECommand::kRight},
    {true, CPadDevice::kStickRight, ECommand::kRight},
    {true, CPadDevice::kButtonA, ECommand::kChoose},
    {true, CPadState::kB, ECommand::kBack},
    {true, CPadDevice::kButtonBack, ECommand::kBack},
};

// The answer stays the same until the device is refreshed, so a second call before that sees the
// same press again.
bool WentDown(const CKeyDevice& device, int nKey)
{
    return device.IsDown(nKey) && !device.WasDown(nKey);
}

// The pad's keys: its buttons, then the stick's four directions.
template <class F> bool AnyPadKey(F fn)
{
    for (int n = 0; n < CPadState::kButtonCount; ++n)
    {
        if (fn(n))
        {
            return true;
        }
    }
    // Counts through the stick's directions, so their numbers must follow one another from
    // kStickUp to kStickRight.
    for (int n = CPadDevice::kStickUp; n <= CPadDevice::kStickRight; ++n)
    {
        if (fn(n))
        {
            return true;
        }
    }
    return false;
}
} // namespace

CMenuInput::CPress CMenuInput::Read(const CKeyDevice& keyboard, const CKeyDevice& pad)
{
    for (const CMenuKey& key : s_aKey)
    {
        if (WentDown(key.bPad ? pad : keyboard, key.nKey))
        {
            return CPress{key.eCommand, key.bPad, key.nKey};
        }
    }
    return {};
}

bool CMenuInput::NewKey(const CKeyDevice& keyboard, const CKeyDevice& pad, bool& bPad, int& nKey)
{
    for (const CKeyInfo& info : CKeys::Table())
    {
        if (WentDown(keyboard, info.nScan))
        {
            bPad = false;
            nKey = info.nScan;
            return true;
        }
    }
    // The pad is searched after the keyboard has given nothing. With no new key on either, bPad
    // and nKey are left as the caller had them.
    return AnyPadKey(
        [&](int n)
        {
            if (!WentDown(pad, n))
            {
                return false;
            }
            bPad = true;
            nKey = n;
            return true;
        });
}

// Looks at the keys in CKeys::Table() and the pad's own; a keyboard key outside the table does not
// count as held.
bool CMenuInput::IsAnyDown(const CKeyDevice& keyboard, const CKeyDevice& pad)
{
    for (const CKeyInfo& info : CKeys::Table())
    {
        if (keyboard.IsDown(info.nScan))
        {
            return true;
        }
    }
    return AnyPadKey([&](int n) { return pad.IsDown(n); });
}
