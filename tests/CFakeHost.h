#pragma once

#include "platform/CHost.h"

#include <utility>
#include <vector>

// A host for unit tests: keys set by hand, a clock moved by hand, sleeps recorded.
class CFakeHost : public CHost
{
  public:
    bool OpenWindow(const WindowOptions&) override { return true; }
    void CloseWindow() override {}
    bool PumpEvents() override { return true; }
    void GetKeyboardState(CKeyboardState& state) override { state = m_abKey; }
    void Present(const CDIB32&) override { ++m_nPresents; }
    uint64_t GetTicks() override { return m_nNow; }
    void Sleep(uint32_t n) override
    {
        m_anSleep.push_back(n);
        m_nNow += n;
    }
    void ShowMessage(const std::string&, const std::string&) override { ++m_nMessages; }
    bool TakeNewSlotRequest() override { return std::exchange(m_bNewSlot, false); }

    CKeyboardState m_abKey{};
    uint64_t m_nNow = 0;
    std::vector<uint32_t> m_anSleep;
    int m_nPresents = 0;
    int m_nMessages = 0;
    bool m_bNewSlot = false; // the next pacing starts a new slot
};
