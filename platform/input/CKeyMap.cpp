/*
 * Answers whether a virtual key is down or newly pushed, from lists of physical keys, each a
 * device and a code on it. Refresh takes a new snapshot of every device, and the questions are
 * then answered from the snapshots, so answers change only with the next Refresh, a restored
 * snapshot or suppression. The game's actions must be set before a map is made, as the constructor
 * reads its defaults from them.
 */
#include "platform/input/CKeyMap.h"

#include "platform/input/CGameAction.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"

#include <algorithm>

void CKeyboardDevice::Refresh()
{
    // The old snapshot has to be kept before the new one is read, or no key could be told as newly
    // pushed.
    m_abBefore = m_abNow;
    m_abNow.fill(false);
    // Looked up at each refresh, so a map made without a host follows whichever is current. With
    // none at all, every key reads as up.
    CHost* lpHost = m_lpHost ? m_lpHost : CHost::GetCurrent();
    if (lpHost)
    {
        lpHost->GetKeyboardState(m_abNow);
    }
}

CKeyMap::CKeyMap(CHost* lpHost)
{
    // The order is fixed: the keyboard is device 0 and the pad device 1. MapAction and the cast in
    // Refresh rely on it, and MapDefaults needs both to exist.
    m_aDevice.push_back(std::make_unique<CKeyboardDevice>(lpHost));
    m_aDevice.push_back(std::make_unique<CPadDevice>(lpHost));
    MapDefaults();
}

namespace
{
// The loop's own: P, Pause and the pad's Y, which the game does not use, pause.
constexpr CGameAction kPause = {"Pause",
                                CKeys::kVKeyPause,
                                {CKeys::kP, CKeys::kPause},
                                {CPadDevice::kButtonY, -1},
                                "pause: the picture stays, dimmed; the same again goes on"};
} // namespace

const CGameAction& CKeyMap::GetPause()
{
    return kPause;
}

void CKeyMap::MapDefaults()
{
    // This drops the player's bindings as well, so they have to be applied again afterwards.
    m_mapVKey.clear();
    MapAction(kPause);
    for (const CGameAction& action : CGameActions::Get())
    {
        MapAction(action);
    }
}

void CKeyMap::MapAction(const CGameAction& action)
{
    for (int nKey : action.anKey)
    {
        if (nKey == 0)
        {
            break;
        }
        MapKey(action.nVKey, m_aDevice[0].get(), nKey);
    }
    for (int nPad : action.anPad)
    {
        // The -1 is needed in a short list: places left out of the table are 0, which would be
        // taken as a pad key. A full list of four needs no end mark.
        if (nPad < 0)
        {
            break;
        }
        MapKey(action.nVKey, m_aDevice[1].get(), nPad);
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
    // A key listed twice for the same virtual key is kept once, so one UnmapKey is enough to take
    // it away.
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
    // The virtual key may be left with an empty list, which simply reads as up.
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

void CKeyMap::DropLastSnapshot() const
{
    if (s_lpHook && !m_bHookHeld)
    {
        s_lpHook->OnSnapshotDropped();
    }
}

void CKeyMap::Refresh()
{
    for (auto& lpDevice : m_aDevice)
    {
        lpDevice->Refresh();
    }
    // Suppression lasts until the next snapshot: up to here AnyKey answers false for every virtual
    // key.
    m_bSuppress = false;
    if (s_lpHook && !m_bHookHeld)
    {
        // Called after all devices are read, so the hook gets the same snapshot the key questions
        // are answered from.
        s_lpHook->OnSnapshot(m_aDevice[0]->GetSnapshot(),
                             static_cast<const CPadDevice*>(m_aDevice[1].get())->GetPadState());
    }
}

void CKeyMap::NoteKeyBindings(const std::vector<std::string>& astrLine)
{
    if (s_lpHook)
    {
        s_lpHook->OnKeyBindings(astrLine);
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
    // Snapshots are matched to devices by position; if the counts differ, the surplus on either
    // side is left alone.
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

// A key held over several refreshes is pushed only in the first of them, and asking again before
// the next Refresh gives the same answer: the push is not used up.
bool CKeyMap::IsKeyPushed(int nVKey) const
{
    // Any one physical key going down counts, even while another of the same virtual key is
    // held: pressing keypad 8 with the Up arrow held is a new push.
    return AnyKey(nVKey, [](const CPhysicalKey& k)
                  { return k.first->IsDown(k.second) && !k.first->WasDown(k.second); });
}
