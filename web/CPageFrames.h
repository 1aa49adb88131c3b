#pragma once

#include "Starcatch/CApp.h"

// Tells the page the end of each frame the game ran, presented or not (Module.starcatchFrameEnd),
// so a test can step its input by the game's own frames. Passes every frame on to the next
// observer, where there is one.
class CPageFrames final : public CFrameObserver
{
  public:
    explicit CPageFrames(CFrameObserver* lpNext = nullptr) : m_lpNext(lpNext) {}
    void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                    bool bQuit) override;

  private:
    CFrameObserver* m_lpNext;
};
