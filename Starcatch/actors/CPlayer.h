#pragma once

#include "Starcatch/actors/CGameActor.h"

class CDIBDraw;
class CKeyMap;

// The sprite the player steers with the arrow keys or the keypad.
class CPlayer : public CGameActor
{
  public:
    CPlayer();
    void OnMove() override;
    void OnDraw() override;

    int m_nSpeedX;
    int m_nSpeedY;
    CDIBDraw* m_lpDraw;
    CKeyMap* m_lpKey;
};
