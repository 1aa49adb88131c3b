/*
 * Keeps the furthest point of a game as one rising number, updated as frames end and turned into a
 * name by HowFar. Title frames leave it alone, and going back to an earlier stage cannot lower it.
 */
#include "Starcatch/CReplayLabel.h"

#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/loop/CSceneSwitcher.h"

#include <algorithm>

namespace
{
constexpr int kStages = 10;
} // namespace

void CReplayLabel::OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                              bool bQuit)
{
    const int nScene = switcher.GetCurrentId();
    if (nScene == CSceneMaker::kEnding || app.m_nResult == CKeys::kFinished)
    {
        m_nBest = kStages * 3;
    }
    else if (nScene != CSceneMaker::kTitle)
    {
        // A result is its stage's only while that stage plays: the next stage's start still
        // holds the last one's clear.
        const int nResult = nScene == CSceneMaker::kPlay ? app.m_nResult : CKeys::kPlaying;
        const int nHow = nResult == CKeys::kCleared ? 2 : nResult == CKeys::kFailed ? 1 : 0;
        // Stage index 6 cleared gives 6 * 3 + 2 = 20, which HowFar reads back as "stage7-cleared".
        // The clamp keeps stages at 29 or less, below the ending's 30.
        m_nBest = std::max(m_nBest, std::clamp(app.m_nStage, 0, kStages - 1) * 3 + nHow);
    }
    if (m_lpNext)
    {
        m_lpNext->OnFrameEnd(app, switcher, bPresented, bQuit);
    }
}

std::string CReplayLabel::HowFar() const
{
    if (m_nBest < 0)
    {
        return "title";
    }
    if (m_nBest >= kStages * 3)
    {
        return "ending";
    }
    static const char* const s_apHow[] = {"", "-failed", "-cleared"};
    return "stage" + std::to_string(m_nBest / 3 + 1) + s_apHow[m_nBest % 3];
}
