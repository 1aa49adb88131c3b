#pragma once

#include "platform/loop/CAppWindow.h"

// The game's window: a plain 640 x 480 rectangle named "Starcatch".
class CMainWindow : public CAppWindow
{
  protected:
    int FillWindowOptions(WindowOptions& options) override;
    void RunMain() override;
};
