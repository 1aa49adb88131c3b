#pragma once

#include "Starcatch/CApp.h"
#include "platform/store/CHookFile.h"

#include <string>

// The CRC of every frame the window was given, one a line, as the runner's trace has them:
// the display tests hold the window to the runner with it (STARCATCH_FRAME_CRCS names the file,
// which is only ever a new one or an earlier log).
class CFrameCrcLog final : public CFrameObserver
{
  public:
    // Opens the file the environment names, if any: Get is nullptr otherwise.
    CFrameCrcLog();
    CFrameObserver* Get() { return m_File.Get() ? this : nullptr; }
    void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                    bool bQuit) override;

    // Lines of eight hexadecimal digits and nothing else.
    static bool IsLog(const std::string& strText);

  private:
    CHookFile m_File;
};
