#pragma once

#include "Starcatch/actors/CGameActor.h"
#include "platform/text/CTextOverlay.h"

class CDIBDraw;

// The stage number at the top left and one ball icon per life along the top. Both numbers
// are copies taken when the line is built.
class CStatusLine : public CGameActor
{
  public:
    CStatusLine();
    void OnDraw() override;

    int m_nDispStage;
    int m_nDispLife;
    CDIBDraw* m_lpDraw;
    CTextOverlay m_Text;
};
