/*
 * Shows the stage and the lives from numbers copied at construction, so a later change in the
 * application does not alter a line already built.
 */
#include "Starcatch/actors/CStatusLine.h"

#include "Starcatch/CApp.h"

CStatusLine::CStatusLine() : m_nDispStage(0), m_nDispLife(0), m_lpDraw(nullptr)
{
    m_nLayer = kLayerStatus;
    m_lpDraw = &g_lpApp->m_Screen;
    m_nDispStage = g_lpApp->m_nStage;
    m_nDispLife = g_lpApp->m_nLife;
}

void CStatusLine::OnDraw()
{
    CFont* lpFont = m_Text.GetFont();
    // Stages count from 0, so stage 9 reads STAGE10.
    lpFont->SetText("STAGE%d", m_nDispStage + 1);
    lpFont->SetSize(20);
    lpFont->SetWeight(700);
    m_Text.SetPos(10, 10);
    const CRect rc{0, 0, 64, 64};
    const CSize size{32, 32};
    // 32-pixel icons on a 30-pixel pitch: neighbours overlap by two pixels.
    for (int i = 0; i < m_nDispLife; ++i)
    {
        m_lpDraw->Blt(&g_lpApp->m_BallSheet, 300 + 30 * i, 10, &rc, &size);
    }
}
