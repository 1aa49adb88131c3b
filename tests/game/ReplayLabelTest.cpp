// A recording's name from how far its game got, as the scenes and results go by.
#include "Starcatch/CApp.h"
#include "Starcatch/CReplayLabel.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CSceneSwitcher.h"

#include <gtest/gtest.h>

namespace
{
// Supplies a plain scene for any id. The label can then be tested on scene ids, stages and results
// alone, with no game play behind them.
struct CEmptyScenes final : CSceneFactory
{
    CGameScene* MakeScene(int /*nId*/) override { return new CGameScene; }
};
} // namespace

TEST(ReplayLabel, HowFarTheGameGot)
{
    // What the label finds at the end of one frame: the scene, the stage counted from 0, and the
    // result.
    struct CStep
    {
        int nScene, nStage, nResult;
    };
    // Labels count stages from 1, so nStage 1 reads "stage2". A cleared result left over from the
    // stage before does not change the name of the new stage, whereas a failure stays in the name
    // after the stage's start is shown again.
    const struct
    {
        const char* lpCase;
        std::vector<CStep> aStep;
        const char* lpHowFar;
    } aCase[] = {
        {"never left the title", {{CSceneMaker::kTitle, 0, CKeys::kPlaying}}, "title"},
        {"stage 1 cleared, left during stage 2's start",
         {{CSceneMaker::kPlay, 0, CKeys::kPlaying},
          {CSceneMaker::kPlay, 0, CKeys::kCleared},
          {CSceneMaker::kStageStart, 1, CKeys::kCleared}},
         "stage2"},
        {"stage 2 cleared too, left at stage 3's start",
         {{CSceneMaker::kPlay, 0, CKeys::kCleared},
          {CSceneMaker::kStageStart, 1, CKeys::kCleared},
          {CSceneMaker::kPlay, 1, CKeys::kPlaying},
          {CSceneMaker::kPlay, 1, CKeys::kCleared},
          {CSceneMaker::kStageStart, 2, CKeys::kCleared}},
         "stage3"},
        {"stage 3 failed, then its start again",
         {{CSceneMaker::kPlay, 2, CKeys::kFailed}, {CSceneMaker::kStageStart, 2, CKeys::kFailed}},
         "stage3-failed"},
        {"the ending", {{CSceneMaker::kEnding, 10, CKeys::kFinished}}, "ending"},
    };
    for (const auto& c : aCase)
    {
        // App, switcher and label are new for each case, since the label builds its answer from
        // all the frames it has seen.
        CApp app;
        CSceneSwitcher switcher(new CEmptyScenes);
        CReplayLabel label;
        for (const CStep& step : c.aStep)
        {
            switcher.SwitchTo(step.nScene);
            // The draw comes before OnFrameEnd, so the switcher is already in the step's scene
            // when the label looks at it.
            switcher.OnDraw(nullptr);
            app.m_nStage = step.nStage;
            app.m_nResult = step.nResult;
            label.OnFrameEnd(app, switcher, true, false);
        }
        EXPECT_EQ(label.HowFar(), c.lpHowFar) << c.lpCase;
    }
}
