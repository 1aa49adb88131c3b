#include "platform/input/CKeyMap.h"

#include "platform/input/CPadDevice.h"

#include <algorithm>

void CKeyboardDevice::Refresh()
{
    m_abBefore = m_abNow;
    m_abNow.fill(false);
    CHost* lpHost = m_lpHost ? m_lpHost : CHost::GetCurrent();
    if (lpHost)
    {
        lpHost->GetKeyboardState(m_abNow);
    }
}

CKeyMap::CKeyMap(CHost* lpHost)
{
    m_aDevice.push_back(std::make_unique<CKeyboardDevice>(lpHost));
    CKeyDevice* lpKeyboard = m_aDevice[0].get();
    // The default mapping: Esc, the arrows with the keypad's 8 2 4 6, Space, Enter.
    const std::pair<int, int> aDefault[] = {
        {0, 0x01}, {1, 0xC8}, {1, 0x48}, {2, 0xD0}, {2, 0x50}, {3, 0xCB},
        {3, 0x4B}, {4, 0xCD}, {4, 0x4D}, {5, 0x39}, {6, 0x1C}, {6, 0x9C},
    };
    for (const auto& [nVKey, nKey] : aDefault)
    {
        MapKey(nVKey, lpKeyboard, nKey);
    }
    // Gamepads play like the keyboard: D-pad and stick steer, A is Space, Start starts a game
    // as F2 does, Back is Esc.
    m_aDevice.push_back(std::make_unique<CPadDevice>(lpHost));
    CKeyDevice* lpPad = m_aDevice[1].get();
    const std::pair<int, int> aPad[] = {
        {0, CPadDevice::kButtonBack}, {1, CPadDevice::kButtonUp},     {1, CPadDevice::kStickUp},
        {2, CPadDevice::kButtonDown}, {2, CPadDevice::kStickDown},    {3, CPadDevice::kButtonLeft},
        {3, CPadDevice::kStickLeft},  {4, CPadDevice::kButtonRight},  {4, CPadDevice::kStickRight},
        {5, CPadDevice::kButtonA},    {15, CPadDevice::kButtonStart},
    };
    for (const auto& [nVKey, nKey] : aPad)
    {
        MapKey(nVKey, lpPad, nKey);
    }
}

CKeyDevice* CKeyMap::GetDevice(int nDevice)
{
    if (nDevice < 0 || static_cast<size_t>(nDevice) >= m_aDevice.size())
    {
        return nullptr;
    }
    return m_aDevice[static_cast<size_t>(nDevice)].get();
}

void CKeyMap::MapKey(int nVKey, CKeyDevice* lpDevice, int nKey)
{
    if (!lpDevice)
    {
        return;
    }
    auto& aKey = m_mapVKey[nVKey];
    CPhysicalKey key{lpDevice, nKey};
    if (std::find(aKey.begin(), aKey.end(), key) == aKey.end())
    {
        aKey.push_back(key);
    }
}

void CKeyMap::UnmapKey(int nVKey, CKeyDevice* lpDevice, int nKey)
{
    auto it = m_mapVKey.find(nVKey);
    if (it == m_mapVKey.end())
    {
        return;
    }
    std::erase(it->second, CPhysicalKey{lpDevice, nKey});
}

void CKeyMap::Refresh()
{
    for (auto& lpDevice : m_aDevice)
    {
        lpDevice->Refresh();
    }
    m_bSuppress = false;
}

template <class F> bool CKeyMap::AnyKey(int nVKey, F fnTest) const
{
    if (m_bSuppress)
    {
        return false;
    }
    auto it = m_mapVKey.find(nVKey);
    return it != m_mapVKey.end() && std::any_of(it->second.begin(), it->second.end(), fnTest);
}

bool CKeyMap::IsKeyDown(int nVKey) const
{
    return AnyKey(nVKey, [](const CPhysicalKey& k) { return k.first->IsDown(k.second); });
}

bool CKeyMap::IsKeyPushed(int nVKey) const
{
    // Any one physical key going down counts, even while another of the same virtual key is
    // held: pressing keypad 8 with the Up arrow held is a new push.
    return AnyKey(nVKey, [](const CPhysicalKey& k)
                  { return k.first->IsDown(k.second) && !k.first->WasDown(k.second); });
}
