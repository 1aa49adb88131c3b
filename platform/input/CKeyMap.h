#pragma once

#include "platform/CHost.h"
#include "platform/input/CKeyMapHook.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct CGameAction;

// One input device: a snapshot of its keys, and the one before it.
class CKeyDevice
{
  public:
    virtual ~CKeyDevice() = default;
    virtual void Refresh() = 0;
    bool IsDown(int nKey) const { return InRange(nKey) && m_abNow[static_cast<size_t>(nKey)]; }
    bool WasDown(int nKey) const { return InRange(nKey) && m_abBefore[static_cast<size_t>(nKey)]; }
    const CKeyboardState& GetSnapshot() const { return m_abNow; }
    // Both snapshots, taken out and put back as they were.
    using CSnapshots = std::pair<CKeyboardState, CKeyboardState>;
    CSnapshots SaveSnapshots() const { return {m_abNow, m_abBefore}; }
    void RestoreSnapshots(const CSnapshots& snapshots)
    {
        m_abNow = snapshots.first;
        m_abBefore = snapshots.second;
    }

  protected:
    static bool InRange(int nKey) { return nKey >= 0 && nKey < 256; }
    CKeyboardState m_abNow{};
    CKeyboardState m_abBefore{};
};

// Device 0: the keyboard, read through the host by set-1 scan code.
class CKeyboardDevice : public CKeyDevice
{
  public:
    // Reads the current host when lpHost is null.
    explicit CKeyboardDevice(CHost* lpHost = nullptr) : m_lpHost(lpHost) {}
    void Refresh() override;

  private:
    CHost* m_lpHost;
};

// Numbered virtual keys, each standing for a list of physical keys.
class CKeyMap
{
  public:
    // With the default mapping (MapDefaults).
    explicit CKeyMap(CHost* lpHost = nullptr);
    // Every virtual key back to its defaults alone: the loop's pause keys, and the default
    // keys and pad buttons of each of the game's actions (CGameActions).
    void MapDefaults();
    // The pause's keys and pad button as an action's row: the loop's, no action's of the game.
    static const CGameAction& GetPause();

    CKeyDevice* GetDevice(int nDevice);
    void MapKey(int nVKey, CKeyDevice* lpDevice, int nKey);
    void UnmapKey(int nVKey, CKeyDevice* lpDevice, int nKey);
    // Every key of the device, off the virtual key.
    void UnmapDevice(int nVKey, CKeyDevice* lpDevice);

    // Takes a new snapshot of every device, keeps the previous one and ends any Suppress.
    void Refresh();
    bool IsKeyDown(int nVKey) const;
    bool IsKeyPushed(int nVKey) const;
    // Every key test answers false until the next Refresh.
    void Suppress() { m_bSuppress = true; }

    // The one hook told of every map's snapshots (nullptr for none).
    static void SetHook(CKeyMapHook* lpHook) { s_lpHook = lpHook; }
    // Tells the hook that the player's key bindings are now these lines, from the next
    // snapshot on.
    static void NoteKeyBindings(const std::vector<std::string>& astrLine);
    // While held, snapshots are not handed to the hook: frames that are not the game's (a
    // pause) are kept out of a recording.
    void HoldHook(bool bHold) { m_bHookHeld = bHold; }
    // The frame of the last snapshot will not run (the loop ends while it stands still): the
    // hook is told to forget it.
    void DropLastSnapshot() const;
    // Every device's snapshots, to put back once the keys read while the game stood still
    // are done with.
    std::vector<CKeyDevice::CSnapshots> SaveSnapshots() const;
    void RestoreSnapshots(const std::vector<CKeyDevice::CSnapshots>& aSnapshots);

  private:
    using CPhysicalKey = std::pair<CKeyDevice*, int>;
    // An action's default keys and pad buttons onto its virtual key.
    void MapAction(const CGameAction& action);
    template <class F> bool AnyKey(int nVKey, F fnTest) const;
    std::vector<std::unique_ptr<CKeyDevice>> m_aDevice;
    std::map<int, std::vector<CPhysicalKey>> m_mapVKey;
    bool m_bSuppress = false;
    bool m_bHookHeld = false;
    static inline CKeyMapHook* s_lpHook = nullptr;
};
