#include "Starcatch/actors/CStar.h"

#include "Starcatch/CApp.h"
#include "Starcatch/actors/StageTables.h"
#include "platform/input/CKeys.h"

#include <cmath>
#include <cstdint>

CStar::CStar(CActor* lpTarget, CActor* lpParent, int nStage, int nSlot)
    : m_nRadius(g_anOrbitRadius[nStage * kSlotCount + nSlot]),
      m_nSpeed(g_anOrbitSpeed[nStage * kSlotCount + nSlot]),
      m_nDir(g_anOrbitDir[nStage * kSlotCount + nSlot]),
      m_nAngle(g_anOrbitAngle[nStage * kSlotCount + nSlot]), m_lpDraw(&g_lpApp->m_Screen),
      m_lpParent(lpParent), m_lpTarget(lpTarget)
{
    m_nLayer = kLayerField;
    Step(); // placed at once, without a contact test
}

void CStar::Step()
{
    int px, py;
    m_lpParent->GetPos(px, py);
    // The angle is never reduced. After about 138 days it wraps as a 32-bit value would;
    // unsigned arithmetic keeps that wrap defined.
    uint32_t nAngle = static_cast<uint32_t>(m_nAngle);
    nAngle = m_nDir == 1 ? nAngle + static_cast<uint32_t>(m_nSpeed)
                         : nAngle - static_cast<uint32_t>(m_nSpeed);
    m_nAngle = static_cast<int>(nAngle);
    const double a = m_nAngle * kDegree;
    // The parent's coordinate is added before the truncation toward zero.
    const double y = py + std::sin(a) * m_nRadius * m_nDir;
    const double x = px + std::cos(a) * m_nRadius * m_nDir;
    SetPos(static_cast<int>(x), static_cast<int>(y));
}

void CStar::OnMove()
{
    Step();
    if (m_lpTarget && IsHit(m_lpTarget))
    {
        g_lpApp->m_nResult = CKeys::kFailed;
    }
}

void CStar::OnDraw()
{
    const CRect rc{64, 0, 127, 64}; // 63 wide: the cell's right edge is 127
    m_lpDraw->Blt(&g_lpApp->m_BallSheet, m_nX, m_nY, &rc);
}
