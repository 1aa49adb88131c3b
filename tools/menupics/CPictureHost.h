#pragma once

#include "platform/CHost.h"

class CKeyMap;
class CPauseMenu;

// The menu's host for its pictures: no window; keys pressed by hand.
class CPictureHost final : public CHost
{
  public:
    bool OpenWindow(const WindowOptions&) override { return true; }
    void CloseWindow() override {}
    bool PumpEvents() override { return true; }
    bool WaitEvents() override { return true; }
    void GetKeyboardState(CKeyboardState& state) override { state = m_abKey; }
    void Present(const CDIB32&) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
    uint64_t GetTicks() override { return 0; }
    void Sleep(uint32_t) override {}

    // The key down and up again, each seen by the menu.
    void Press(CKeyMap& keys, CPauseMenu& menu, int nScan);

  private:
    CKeyboardState m_abKey{};
};
