#pragma once

#include "Starcatch/CApp.h"
#include "platform/loop/CGameScene.h"

// Scene ids: 0 title, 1 stage start, 2 play, 3 ending.
class CSceneMaker final : public CSceneFactory
{
  public:
    explicit CSceneMaker(CApp* lpApp) : m_lpApp(lpApp) {}
    CGameScene* MakeScene(int nId) override;

    static constexpr int kTitle = 0;
    static constexpr int kStageStart = 1;
    static constexpr int kPlay = 2;
    static constexpr int kEnding = 3;

    CApp* m_lpApp;
};

// The application a scene was made for.
inline CApp* AppOf(const CGameScene* lpScene)
{
    return static_cast<CApp*>(lpScene->m_lpApp);
}
