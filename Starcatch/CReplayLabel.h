#pragma once

#include "Starcatch/CApp.h"

#include <string>

// How far a recorded game got, for the recording's name: "title" (it never left the title),
// "stage7", "stage7-failed", "stage7-cleared" (the furthest stage played and the best it went
// there) or "ending". Passes every frame on to the next observer, where there is one.
class CReplayLabel final : public CFrameObserver
{
  public:
    explicit CReplayLabel(CFrameObserver* lpNext = nullptr) : m_lpNext(lpNext) {}
    void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                    bool bQuit) override;

    bool LeftTitle() const { return m_nBest >= 0; }
    std::string HowFar() const;

  private:
    CFrameObserver* m_lpNext;
    int m_nBest = -1; // stage * 3 + (0 played, 1 failed, 2 cleared); past the last: the ending
};
