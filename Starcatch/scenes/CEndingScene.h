#pragma once

#include "platform/loop/CGameScene.h"
#include "platform/text/CTextOverlay.h"
#include "platform/text/CTextSurface.h"

#include <string>

class CDIB32;

// The ending: the spinning headline over the star field, the rising credits, then the
// prompt over a pulsing copy of the title picture.
class CEndingScene : public CGameScene
{
  public:
    ~CEndingScene() override;
    void OnInit() override;
    void OnDraw(CDIBDraw* lpDraw) override;

    CTextSurface m_Text;
    int m_nAngle = 512;
    CDIB32* m_lpSecondary = nullptr;
    int m_nLine = -1;
    int m_nCount = 60;
    int m_nBright = 255;
    int m_nBrightStep = -1;
    std::string m_strCredit[6];
    CTextOverlay m_Prompt;
};
