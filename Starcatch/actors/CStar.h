#pragma once

#include "Starcatch/actors/CGameActor.h"

class CDIBDraw;

// A star circling its parent (the ball) on an orbit from the stage tables; touching the target
// (the player) fails the stage.
class CStar : public CGameActor
{
  public:
    CStar(CActor* lpTarget, CActor* lpParent, int nStage, int nSlot);
    void OnMove() override;
    void OnDraw() override;

    // 3.14 / 180, not pi / 180: 360 units are 6.28 radians, a little short of a full turn,
    // so the outer rings' start angles 360 and 720 lie just short of the inner ring's.
    static constexpr double kDegree = 3.14 / 180.0;

    int m_nRadius;
    int m_nSpeed;
    int m_nDir;
    int m_nAngle;
    CDIBDraw* m_lpDraw;
    CActor* m_lpParent;
    CActor* m_lpTarget;

  private:
    void Step();
};
