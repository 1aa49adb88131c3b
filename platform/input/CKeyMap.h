#pragma once

#include "platform/CHost.h"
#include "platform/input/CKeyMapHook.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// One input device: a snapshot of its keys, and the one before it.
class CKeyDevice
{
  public:
    virtual ~CKeyDevice() = default;
    virtual void Refresh() = 0;
    bool IsDown(int nKey) const { return InRange(nKey) && m_abNow[static_cast<size_t>(nKey)]; }
    bool WasDown(int nKey) const { return InRange(nKey) && m_abBefore[static_cast<size_t>(nKey)]; }
    const CKeyboardState& GetSnapshot() const { return m_abNow; }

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
    explicit CKeyMap(CHost* lpHost = nullptr);

    CKeyDevice* GetDevice(int nDevice);
    void MapKey(int nVKey, CKeyDevice* lpDevice, int nKey);
    void UnmapKey(int nVKey, CKeyDevice* lpDevice, int nKey);

    // Takes a new snapshot of every device, keeps the previous one and ends any Suppress.
    void Refresh();
    bool IsKeyDown(int nVKey) const;
    bool IsKeyPushed(int nVKey) const;
    // Every key test answers false until the next Refresh.
    void Suppress() { m_bSuppress = true; }

    // The one hook told of every map's snapshots (nullptr for none).
    static void SetHook(CKeyMapHook* lpHook) { s_lpHook = lpHook; }
    static CKeyMapHook* GetHook() { return s_lpHook; }
    // While held, snapshots are not handed to the hook: frames that are not the game's (a
    // pause) are kept out of a recording.
    void HoldHook(bool bHold) { m_bHookHeld = bHold; }

  private:
    using CPhysicalKey = std::pair<CKeyDevice*, int>;
    template <class F> bool AnyKey(int nVKey, F fnTest) const;
    std::vector<std::unique_ptr<CKeyDevice>> m_aDevice;
    std::map<int, std::vector<CPhysicalKey>> m_mapVKey;
    bool m_bSuppress = false;
    bool m_bRefreshed = false;
    bool m_bHookHeld = false;
    static inline CKeyMapHook* s_lpHook = nullptr;
};
