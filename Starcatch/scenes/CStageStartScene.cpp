/*
 * Animates the stage banner in three phases and then requests the play scene. OnInit renders the
 * text once into its own surface; after that a frame only changes where, at what angle and at what
 * rate that surface is drawn.
 */
#include "Starcatch/scenes/CStageStartScene.h"

#include "Starcatch/CApp.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/loop/CSceneSwitcher.h"

void CStageStartScene::OnInit()
{
    CApp* lpApp = AppOf(this);
    m_nTextY = 0;
    m_nOffsetX = 0;
    m_nAngle = 0;
    m_nPhase = 0;
    m_nRate = 65536;
    CFont* lpFont = m_Text.GetFont();
    lpFont->SetText("STAGE %d START ARE YOU READY?", lpApp->m_nStage + 1);
    lpFont->SetSize(30);
    lpFont->SetWeight(700);
    lpFont->SetColor(0xFFFF00); // cyan, as a 0x00BBGGRR colour reference
    m_Text.UpdateText();
    lpApp->m_KeyMap.Suppress();
}

void CStageStartScene::OnDraw(CDIBDraw* lpDraw)
{
    lpDraw->Clear();
    int w, h;
    m_Text.GetFont()->GetSize(w, h);
    switch (m_nPhase)
    {
    case 0: // drop
        m_nTextY += 10;
        // For a text 33 high the limit is 223 - 20 = 203, so the drop, in steps of 10, stops at
        // 210.
        if (m_nTextY > (480 - h) / 2 - 20)
        {
            m_nPhase = 1;
            m_nCount = 0;
        }
        break;
    case 1: // hold
        m_nCount += 1;
        if (m_nCount > 30)
        {
            // This frame already takes the rotating path below, still at angle 0 and the full
            // rate.
            m_nPhase = 2;
            m_nCount = 0;
        }
        break;
    default: // spin-out
        m_nCount += 1;
        // 512 and 0 are the same orientation, so the turn pauses for one frame.
        m_nAngle += 16;
        if (m_nAngle > 512)
        {
            m_nAngle = 0;
        }
        // The 61 steps take the rate from 65536 to 3072, so it stays positive until the switch.
        m_nRate -= 1024;
        if (m_nCount > 60)
        {
            m_lpSwitcher->SwitchTo(CSceneMaker::kPlay);
        }
        break;
    }
    m_lpSecondary = lpDraw->GetSecondary();
    if (m_nPhase < 2)
    {
        m_lpSecondary->Blt(&m_Text, (640 - w) / 2, m_nTextY);
        return;
    }
    m_nOffsetX += 4;
    m_nTextY += 5;
    m_lpSecondary->RotoZoomBlt(&m_Text, nullptr, (640 - w) / 2 + m_nOffsetX, m_nTextY, m_nAngle,
                               m_nRate, 4, nullptr);
}
