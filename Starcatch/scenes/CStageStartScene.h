#pragma once

#include "platform/loop/CGameScene.h"
#include "platform/text/CTextSurface.h"

class CDIB32;

// The "STAGE n START ARE YOU READY?" banner: it drops in, holds, then spins away.
class CStageStartScene : public CGameScene
{
  public:
    void OnInit() override;
    void OnDraw(CDIBDraw* lpDraw) override;

    CTextSurface m_Text;
    int m_nAngle = 0;
    int m_nRate = 65536;
    CDIB32* m_lpSecondary = nullptr;
    int m_nPhase = 0;
    int m_nCount = 0;
    int m_nTextY = 0;
    int m_nOffsetX = 0;
};
