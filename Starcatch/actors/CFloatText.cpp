/*
 * Shows a centred line of text that climbs with each move and later dims with each draw. OnMove
 * only sets the fade flag; OnDraw counts the brightness down, so the fade's length is counted in
 * draws.
 */
#include "Starcatch/actors/CFloatText.h"

#include "Starcatch/CApp.h"

CFloatText::CFloatText(std::string strText)
    : m_lpDraw(&g_lpApp->m_Screen), m_nTextY(480), m_bFade(false), m_lpSecondary(nullptr),
      m_nBright(255)
{
    CFont* lpFont = m_Text.GetFont();
    lpFont->SetText("%s", strText.c_str());
    lpFont->SetSize(20);
    lpFont->SetWeight(700);
    m_Text.UpdateText(); // rendered once
    m_nLayer = kLayerField;
}

void CFloatText::OnMove()
{
    m_nTextY = m_nTextY - 2;
    // From 480, the 91st move gives 298 and starts the fade.
    if (m_nTextY < 300)
    {
        m_bFade = true;
    }
}

void CFloatText::OnDraw()
{
    m_lpSecondary = m_lpDraw->GetSecondary();
    int w, h;
    m_Text.GetFont()->GetSize(w, h);
    const int x = (640 - w) / 2;
    if (!m_bFade)
    {
        m_lpSecondary->Blt(&m_Text, x, m_nTextY);
        m_nBright = 255;
    }
    else
    {
        const uint32_t dwGrey = 0x010101u * static_cast<uint32_t>(m_nBright);
        m_lpSecondary->BlendBlt(&m_Text, x, m_nTextY, dwGrey, dwGrey);
    }
    // Each plain draw leaves 253 here, so the fade runs 253, 251 and so on to 1: 127 draws.
    m_nBright = m_nBright - 2;
    if (m_nBright < 0)
    {
        Kill(); // drawn this frame, deleted by the next CollectDead
    }
}
