#include "CSceneMaker.h"

#include "CApp.h"
#include "CEndingScene.h"
#include "CPlayScene.h"
#include "CStageStartScene.h"
#include "CTitleScene.h"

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
    lpScene->m_lpApp = m_lpApp;
    return lpScene;
}
