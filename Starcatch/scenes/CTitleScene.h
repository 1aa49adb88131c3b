#pragma once

#include "platform/loop/CGameScene.h"
#include "platform/text/CTextOverlay.h"

class CBall;
class CDIB32;

// The title: the picture over a demonstration of the selected stage, the menu, the stage
// selection, and the burst of the picture that starts a game.
class CTitleScene : public CGameScene
{
  public:
    ~CTitleScene() override;
    void OnInit() override;
    void OnDraw(CDIBDraw* lpDraw) override;

    CDIB32* m_lpSecondary = nullptr;
    int m_nBurst = 256;
    bool m_bBurst = false;
    CTextOverlay m_Menu[4];
    CBall* m_lpBall = nullptr;
};
