#pragma once

#include "platform/loop/CGameScene.h"
#include "platform/text/CTextOverlay.h"

class CBall;
class CDIB32;
class CPlayer;

// One stage: the field runs until the player touches a star (failed) or the ball (cleared),
// then freezes under a message until Space; the end of the game darkens the screen.
class CPlayScene : public CGameScene
{
  public:
    ~CPlayScene() override;
    void OnInit() override;
    void OnDraw(CDIBDraw* lpDraw) override;

    CBall* m_lpBall = nullptr;
    CPlayer* m_lpPlayer = nullptr;
    CDIB32* m_lpSecondary = nullptr;
    CTextOverlay m_Message;
    int m_nFadeLevel = 0;

  private:
    // The frame's play result after the keys and the stage count had their say (it may switch
    // scenes), then the field, the message or the fade it shows.
    int TakeResult();
    void Show(CDIBDraw* lpDraw, int r);

    bool m_bBadStage = false;
};
