/*
 * Moves the player's sprite by the held direction keys and draws it from the ball sheet. A move
 * turns the keys into a step of -1, 0 or 1 per axis and clamps the result before storing it.
 */
#include "Starcatch/actors/CPlayer.h"

#include "Starcatch/CApp.h"
#include "platform/input/CKeys.h"

CPlayer::CPlayer()
    : m_nSpeedX(8), m_nSpeedY(8), m_lpDraw(&g_lpApp->m_Screen), m_lpKey(&g_lpApp->m_KeyMap)
{
    m_nLayer = kLayerField;
    SetPos(50, 50);
}

void CPlayer::OnMove()
{
    int dy = 0;
    if (m_lpKey->IsKeyDown(CKeys::kVKeyUp))
    {
        dy = -1;
    }
    // Added to dy, so Up and Down held together cancel: -1 + 1 = 0.
    if (m_lpKey->IsKeyDown(CKeys::kVKeyDown))
    {
        dy = dy + 1;
    }
    int dx = 0;
    if (m_lpKey->IsKeyDown(CKeys::kVKeyLeft))
    {
        dx = -1;
    }
    if (m_lpKey->IsKeyDown(CKeys::kVKeyRight))
    {
        dx = dx + 1;
    }
    int nx = m_nX + m_nSpeedX * dx;
    int ny = m_nY + m_nSpeedY * dy;
    // Clamped, not refused: from 586 a step of 8 gives 594, stored as 590.
    if (nx < -15)
    {
        nx = -15;
    }
    else if (nx >= 590)
    {
        nx = 590;
    }
    // The player reaches 20 pixels lower than the ball's lowest position.
    if (ny < -15)
    {
        ny = -15;
    }
    else if (ny >= 430)
    {
        ny = 430;
    }
    SetPos(nx, ny);
}

void CPlayer::OnDraw()
{
    const CRect rc{0, 0, 64, 64};
    m_lpDraw->Blt(&g_lpApp->m_BallSheet, m_nX, m_nY, &rc);
}
