#include "Starcatch/actors/CBall.h"

#include "Starcatch/CApp.h"
#include "platform/input/CKeys.h"
#include "platform/surface/CRandom.h"

CBall::CBall(CActor* lpTarget)
    : m_nVX(0), m_nVY(0), m_lpDraw(&g_lpApp->m_Screen), m_lpTarget(lpTarget)
{
    m_nLayer = kLayerField;
    SetPos(500, 100);
    m_nVX = (CRandom::Rand() % 2) ? 5 : -5;
    m_nVY = (CRandom::Rand() % 2) ? 5 : -5;
}

void CBall::OnMove()
{
    int nx = m_nX + m_nVX;
    int ny = m_nY + m_nVY;
    // It turns in the move that reaches the right or bottom limit, but only in the move after
    // it reaches -15: the ball shows two frames at the left and top edges.
    if (nx < -15)
    {
        nx = -15;
        m_nVX = -m_nVX;
    }
    else if (nx >= 590)
    {
        nx = 590;
        m_nVX = -m_nVX;
    }
    if (ny < -15)
    {
        ny = -15;
        m_nVY = -m_nVY;
    }
    else if (ny >= 410)
    {
        ny = 410;
        m_nVY = -m_nVY;
    }
    SetPos(nx, ny);
    if (m_lpTarget && IsHit(m_lpTarget))
    {
        g_lpApp->m_nResult = CKeys::kCleared;
    }
}

void CBall::OnDraw()
{
    const CRect rc{0, 0, 64, 64};
    m_lpDraw->Blt(&g_lpApp->m_BallSheet, m_nX, m_nY, &rc);
}
