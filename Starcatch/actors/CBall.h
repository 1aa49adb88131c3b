#pragma once

#include "Starcatch/actors/CGameActor.h"

class CDIBDraw;

// The target ball: five pixels a frame on each axis, bouncing off the edges. Touching the
// target (the player) clears the stage.
class CBall : public CGameActor
{
  public:
    explicit CBall(CActor* lpTarget);
    void OnMove() override;
    void OnDraw() override;

    int m_nVX;
    int m_nVY;
    CDIBDraw* m_lpDraw;
    CActor* m_lpTarget;
};
