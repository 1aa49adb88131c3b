#include "Starcatch/actors/CBackStar.h"

#include "Starcatch/CApp.h"
#include "platform/surface/CRandom.h"

CBackStar::CBackStar() : m_lpDraw(nullptr)
{
    for (int nRow = 0; nRow < 4; ++nRow)
    {
        for (int nCol = 0; nCol < 4; ++nCol)
        {
            m_rcCell[nRow * 4 + nCol] = CRect{12 * nCol, 12 * nRow, 12 * nCol + 11, 12 * nRow + 11};
        }
    }
    m_nLayer = kLayerBack;
    m_lpDraw = &g_lpApp->m_Screen;
    // Six draws, in this order: the star field's look depends on the sequence.
    m_nColor = (CRandom::Rand() % 4) * 4;
    m_nPosX = CRandom::Rand() % 634;
    m_nPosY = CRandom::Rand() % 474;
    m_nSpeed = CRandom::Rand() % 8 + 2;
    m_nFrame = CRandom::Rand() % 4;
    m_nWait = CRandom::Rand() % 3;
    m_nCount = 0;
    SetPos(m_nPosX, m_nPosY);
}

void CBackStar::OnMove()
{
    if (m_nPosY + m_nSpeed >= 480)
    {
        // Wrap to the top, keeping the rest of the step, at a new column.
        m_nPosY = m_nPosY - 480;
        m_nPosX = CRandom::Rand() % 634;
    }
    m_nPosY = m_nPosY + m_nSpeed;
    m_nCount = m_nCount + 1;
    if (m_nCount > m_nWait)
    {
        m_nCount = 0;
        m_nFrame = m_nFrame + 1;
        if (m_nFrame > 3)
        {
            m_nFrame = 0;
        }
    }
    SetPos(m_nPosX, m_nPosY);
}

void CBackStar::OnDraw()
{
    m_lpDraw->Blt(&g_lpApp->m_StarSheet, m_nPosX, m_nPosY, &m_rcCell[m_nColor + m_nFrame]);
}
