#pragma once

#include "Starcatch/actors/CGameActor.h"
#include "platform/text/CTextSurface.h"

#include <string>

class CDIB32;
class CDIBDraw;

// A line of text rising from the bottom of the screen; above y = 300 it fades out and then
// kills itself.
class CFloatText : public CGameActor
{
  public:
    explicit CFloatText(std::string strText);
    void OnMove() override;
    void OnDraw() override;

    CDIBDraw* m_lpDraw;
    CTextSurface m_Text;
    int m_nTextY;
    bool m_bFade;
    CDIB32* m_lpSecondary;
    int m_nBright;
};
