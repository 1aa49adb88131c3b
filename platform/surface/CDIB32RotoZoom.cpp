// The turned and scaled copy.
#include "platform/surface/CDIB32.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// T[i] = 65536 cos(i pi / 256), truncated toward zero.
const std::array<int32_t, 512>& CosTable()
{
    static const std::array<int32_t, 512> s_anTable = []
    {
        std::array<int32_t, 512> an{};
        for (size_t i = 0; i < an.size(); ++i)
        {
            an[i] = static_cast<int32_t>(65536.0 * std::cos(static_cast<double>(i) * M_PI / 256.0));
        }
        return an;
    }();
    return s_anTable;
}

// Rounds v / 65536 to the nearest integer, halves away from zero.
int64_t RoundFixed(int64_t v)
{
    return v >= 0 ? (v + 32768) >> 16 : -((-v + 32768) >> 16);
}

// 32-bit two's-complement product sum, wrapping like the original integer arithmetic.
int32_t Wrap32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Floor of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

namespace
{
// Where a turned and scaled rectangle lands: its parallelogram and its bounds within rcLimit.
struct CRotoPlan
{
    int64_t x0 = 0, y0 = 0, e1x = 0, e1y = 0, e2x = 0, e2y = 0, det = 0;
    int64_t l = 0, t = 0, r = 0, b = 0;
};

bool PlanRotoZoom(const CRect& rcSrc, int x, int y, int nAngle, int nRate, int nAnchor,
                  const CRect& rcLimit, CRotoPlan& plan)
{
    const int64_t w = rcSrc.Width(), h = rcSrc.Height();
    const int64_t dw = RoundFixed(w * nRate), dh = RoundFixed(h * nRate);
    const int64_t nX = x, nY = y;
    int64_t px = nX, py = nY;
    switch (nAnchor)
    {
    case 1:
        px = nX + dw;
        break;
    case 2:
        py = nY + dh;
        break;
    case 3:
        px = nX + dw;
        py = nY + dh;
        break;
    case 4:
        px = nX + (dw >> 1);
        py = nY + (dh >> 1);
        break;
    default:
        break;
    }
    const uint32_t nNegA = 0u - static_cast<uint32_t>(nAngle);
    const int64_t u = CosTable()[nNegA & 511u];
    const int64_t v = CosTable()[(nNegA - 128u) & 511u];
    auto Turn = [&](int64_t cx, int64_t cy, int64_t& ox, int64_t& oy)
    {
        ox = px + (Wrap32(u * (cx - px) - v * (cy - py)) >> 16);
        oy = py + (Wrap32(u * (cy - py) + v * (cx - px)) >> 16);
    };
    int64_t x0, y0, x1, y1, x2, y2, x3, y3;
    Turn(nX, nY, x0, y0);
    Turn(nX + dw, nY, x1, y1);
    Turn(nX, nY + dh, x2, y2);
    Turn(nX + dw, nY + dh, x3, y3);

    // Destination pixels whose centres fall inside the parallelogram P0 + s e1 + t e2,
    // 0 <= s, t < 1, take source pixel (left + floor(s w), top + floor(t h)). All in exact
    // integers (centres doubled), so every machine draws the same pixels.
    plan.x0 = x0;
    plan.y0 = y0;
    plan.e1x = x1 - x0;
    plan.e1y = y1 - y0;
    plan.e2x = x2 - x0;
    plan.e2y = y2 - y0;
    plan.det = plan.e1x * plan.e2y - plan.e1y * plan.e2x;
    if (plan.det == 0)
    {
        return false;
    }
    plan.l = std::max<int64_t>(std::min({x0, x1, x2, x3}), rcLimit.left);
    plan.r = std::min<int64_t>(std::max({x0, x1, x2, x3}) + 1, rcLimit.right);
    plan.t = std::max<int64_t>(std::min({y0, y1, y2, y3}), rcLimit.top);
    plan.b = std::min<int64_t>(std::max({y0, y1, y2, y3}) + 1, rcLimit.bottom);
    return plan.l < plan.r && plan.t < plan.b;
}
} // namespace

int CDIB32::RotoZoomBlt(const CDIB32* lpSrc, const CRect* lpSrcRect, int x, int y, int nAngle,
                        int nRate, int nAnchor, const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    const CRect rcSrc = lpSrcRect ? Intersect(*lpSrcRect, lpSrc->GetRect()) : lpSrc->GetRect();
    if (rcSrc.IsEmpty())
    {
        return 0;
    }
    std::optional<CDIB32> self;
    const CRect rc =
        DrawRotoZoomBlt(ReadFrom(*lpSrc, self), rcSrc, x, y, nAngle, nRate, nAnchor, lpClip);
    if (m_lpLog && !rc.IsEmpty())
    {
        m_lpLog->Note(
            CFrameLog::CCall{CFrameLog::CRotoZoomBlt{CFrameLog::Source(*lpSrc), rcSrc, x, y, nAngle,
                                                     nRate, nAnchor, CFrameLog::Given(lpClip)},
                             rc});
    }
    return 0;
}

CRect CDIB32::DrawRotoZoomBlt(const CDIB32& src, const CRect& rcSrcIn, int x, int y, int nAngle,
                              int nRate, int nAnchor, const CRect* lpClip)
{
    const CDIB32* lpSrc = &src;
    const CRect rcSrc = rcSrcIn; // a copy, as in DrawSubColor
    CRect rcLimit = GetRect();
    if (lpClip)
    {
        rcLimit = Intersect(rcLimit, *lpClip);
    }
    CRotoPlan plan;
    if (!PlanRotoZoom(rcSrc, x, y, nAngle, nRate, nAnchor, rcLimit, plan))
    {
        return CRect{};
    }
    const int64_t w = rcSrc.Width(), h = rcSrc.Height();
    const int64_t x0 = plan.x0, y0 = plan.y0, e1x = plan.e1x, e1y = plan.e1y, e2x = plan.e2x,
                  e2y = plan.e2y, det = plan.det;
    const int64_t l = plan.l, t = plan.t, r = plan.r, b = plan.b;
    // With q the doubled centre relative to P0: s = (qx e2y - qy e2x) / det, t = (e1x qy - e1y qx)
    // / det.
    int64_t sgn = det > 0 ? 1 : -1;
    const int64_t det2 = 2 * det * sgn;
    const uint32_t dwKey = lpSrc->GetColorKey();
    const uint32_t* lpSrcPixels = lpSrc->GetPtr();
    const int64_t nSrcPitch = lpSrc->GetWidth();
    uint32_t* lpDst = GetDrawPtr();
    for (int64_t dy = t; dy < b; ++dy)
    {
        int64_t qy = 2 * (dy - y0) + 1;
        int64_t qx = 2 * (l - x0) + 1;
        int64_t ns = (qx * e2y - qy * e2x) * sgn;
        int64_t nt = (e1x * qy - e1y * qx) * sgn;
        const int64_t dns = 2 * e2y * sgn, dnt = -2 * e1y * sgn;
        uint32_t* lpRow = lpDst + static_cast<size_t>(dy) * static_cast<size_t>(m_nWidth);
        for (int64_t dx = l; dx < r; ++dx, ns += dns, nt += dnt)
        {
            if (ns < 0 || ns >= det2 || nt < 0 || nt >= det2)
            {
                continue;
            }
            int64_t sx = rcSrc.left + FloorDiv(ns * w, det2);
            int64_t sy = rcSrc.top + FloorDiv(nt * h, det2);
            uint32_t dwSrc = lpSrcPixels[sy * nSrcPitch + sx];
            if (dwSrc != dwKey)
            {
                lpRow[dx] = dwSrc;
            }
        }
    }
    return CRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                 static_cast<int>(b)};
}
