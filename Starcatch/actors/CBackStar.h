#pragma once

#include "Starcatch/actors/CGameActor.h"
#include "platform/surface/Geometry.h"

class CDIBDraw;

// One twinkling star of the falling background field.
class CBackStar : public CGameActor
{
  public:
    CBackStar();
    void OnMove() override;
    void OnDraw() override;

    CDIBDraw* m_lpDraw;
    int m_nSpeed;
    int m_nFrame;
    int m_nWait;
    int m_nCount;
    int m_nPosX;
    int m_nPosY;
    int m_nColor; // first cell of its row: row x 4
    CRect m_rcCell[16];
};
