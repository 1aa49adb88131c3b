/*
 * Turns a scene id into a new scene that knows its application, or into null for an unknown id.
 */
#include "Starcatch/scenes/CSceneMaker.h"

#include "Starcatch/CApp.h"
#include "Starcatch/scenes/CEndingScene.h"
#include "Starcatch/scenes/CPlayScene.h"
#include "Starcatch/scenes/CStageStartScene.h"
#include "Starcatch/scenes/CTitleScene.h"

CGameScene* CSceneMaker::MakeScene(int nId)
{
    CGameScene* lpScene = nullptr;
    switch (nId)
    {
    case kTitle:
        lpScene = new CTitleScene;
        break;
    case kStageStart:
        lpScene = new CStageStartScene;
        break;
    case kPlay:
        lpScene = new CPlayScene;
        break;
    case kEnding:
        lpScene = new CEndingScene;
        break;
    default:
        return nullptr;
    }
    // Set after construction, so a scene can use AppOf from OnInit on, but not in its constructor.
    lpScene->m_lpApp = m_lpApp;
    return lpScene;
}
