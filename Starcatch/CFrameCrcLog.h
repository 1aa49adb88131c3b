#pragma once

#include "Starcatch/CApp.h"

#include <cstdio>

// The CRC of every frame the window was given, one a line, as the runner's trace has them:
// the display tests hold the window to the runner with it (STARCATCH_FRAME_CRCS names the file).
class CFrameCrcLog final : public CFrameObserver
{
  public:
    explicit CFrameCrcLog(FILE* lpFile) : m_lpFile(lpFile) {}
    void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                    bool bQuit) override;

  private:
    FILE* m_lpFile;
};
