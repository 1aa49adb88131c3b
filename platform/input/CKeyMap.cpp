#include "platform/input/CKeyMap.h"

#include "platform/input/CKeys.h"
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
        {CKeys::kVKeyEsc, CKeys::kEsc},       {CKeys::kVKeyUp, CKeys::kUp},
        {CKeys::kVKeyUp, CKeys::kKeypad8},    {CKeys::kVKeyDown, CKeys::kDown},
        {CKeys::kVKeyDown, CKeys::kKeypad2},  {CKeys::kVKeyLeft, CKeys::kLeft},
        {CKeys::kVKeyLeft, CKeys::kKeypad4},  {CKeys::kVKeyRight, CKeys::kRight},
        {CKeys::kVKeyRight, CKeys::kKeypad6}, {CKeys::kVKeySpace, CKeys::kSpace},
        {CKeys::kVKeyEnter, CKeys::kEnter},   {CKeys::kVKeyEnter, CKeys::kKeypadEnter},
        {CKeys::kVKeyPause, CKeys::kP},       {CKeys::kVKeyPause, CKeys::kPause},
    };
    for (const auto& [nVKey, nKey] : aDefault)
    {
        MapKey(nVKey, lpKeyboard, nKey);
    }
    // Gamepads play like the keyboard: D-pad and stick steer, A is Space, Start starts a game
    // as F2 does, Back is Esc; Y, which the game does not use, pauses.
    m_aDevice.push_back(std::make_unique<CPadDevice>(lpHost));
    CKeyDevice* lpPad = m_aDevice[1].get();
    const std::pair<int, int> aPad[] = {
        {CKeys::kVKeyEsc, CPadDevice::kButtonBack},   {CKeys::kVKeyUp, CPadDevice::kButtonUp},
        {CKeys::kVKeyUp, CPadDevice::kStickUp},       {CKeys::kVKeyDown, CPadDevice::kButtonDown},
        {CKeys::kVKeyDown, CPadDevice::kStickDown},   {CKeys::kVKeyLeft, CPadDevice::kButtonLeft},
        {CKeys::kVKeyLeft, CPadDevice::kStickLeft},   {CKeys::kVKeyRight, CPadDevice::kButtonRight},
        {CKeys::kVKeyRight, CPadDevice::kStickRight}, {CKeys::kVKeySpace, CPadDevice::kButtonA},
        {CKeys::kVKeyF2, CPadDevice::kButtonStart},   {CKeys::kVKeyPause, CPadDevice::kButtonY},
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

void CKeyMap::UnmapDevice(int nVKey, CKeyDevice* lpDevice)
{
    auto it = m_mapVKey.find(nVKey);
    if (it != m_mapVKey.end())
    {
        std::erase_if(it->second, [&](const CPhysicalKey& k) { return k.first == lpDevice; });
    }
}

void CKeyMap::Refresh()
{
    for (auto& lpDevice : m_aDevice)
    {
        lpDevice->Refresh();
    }
    m_bSuppress = false;
    if (s_lpHook && !m_bHookHeld)
    {
        s_lpHook->OnSnapshot(m_aDevice[0]->GetSnapshot(),
                             static_cast<const CPadDevice*>(m_aDevice[1].get())->GetPadState());
    }
}

std::vector<CKeyDevice::CSnapshots> CKeyMap::SaveSnapshots() const
{
    std::vector<CKeyDevice::CSnapshots> aSnapshots;
    for (const auto& lpDevice : m_aDevice)
    {
        aSnapshots.push_back(lpDevice->SaveSnapshots());
    }
    return aSnapshots;
}

void CKeyMap::RestoreSnapshots(const std::vector<CKeyDevice::CSnapshots>& aSnapshots)
{
    for (size_t i = 0; i < m_aDevice.size() && i < aSnapshots.size(); ++i)
    {
        m_aDevice[i]->RestoreSnapshots(aSnapshots[i]);
    }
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
