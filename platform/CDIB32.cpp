#include "CDIB32.h"

#include "CBltMapping.h"
#include "CBmpDecoder.h"
#include "CFileLocator.h"
#include "CRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr size_t kMaxBmpFile = size_t{256} << 20;

uint32_t Ch(uint32_t dw, int nShift) { return (dw >> nShift) & 0xFFu; }
} // namespace

int CDIB32::CreateSurface(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 16384 || nHeight > 16384)
    {
        return 1;
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_adwPixel.assign(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0);
    return 0;
}

int CDIB32::LoadFromMemory(const uint8_t* lpData, size_t nSize)
{
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> adw;
    if (!CBmpDecoder::Decode(lpData, nSize, nWidth, nHeight, adw, m_strError))
    {
        return 1;
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_adwPixel = std::move(adw);
    m_dwColorKey = m_adwPixel[0];
    m_strError.clear();
    return 0;
}

int CDIB32::Load(const std::string& strPath)
{
    std::string strTried;
    for (const auto& strCandidate : CFileLocator::Candidates(strPath))
    {
        std::string strData, strWhy;
        if (!CFileLocator::ReadFile(strCandidate, kMaxBmpFile, strData, strWhy))
        {
            strTried += "\n  " + strCandidate + ": " + strWhy;
            continue;
        }
        if (LoadFromMemory(reinterpret_cast<const uint8_t*>(strData.data()), strData.size()) != 0)
        {
            m_strError = strCandidate + ": " + m_strError;
            return 1;
        }
        return 0;
    }
    m_strError = "cannot read \"" + strPath + "\"; looked in:" + strTried;
    return 1;
}

void CDIB32::Clear(uint32_t dwColor, const CRect* lpRect)
{
    CRect rc = lpRect ? Intersect(*lpRect, GetRect()) : GetRect();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        uint32_t* p = m_adwPixel.data() + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth);
        std::fill(p + rc.left, p + rc.right, dwColor);
    }
}

int CDIB32::Blt(const CDIB32* lpSrc, int x, int y, const CRect* lpSrcRect, const CSize* lpDstSize,
                const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    CBltMapping map;
    if (map.Prepare(*this, *lpSrc, x, y, lpSrcRect, lpDstSize, lpClip))
    {
        map.ForEachKeyed(*this, *lpSrc, [](uint32_t& d, uint32_t s) { d = s; });
    }
    return 0;
}

int CDIB32::BlendBlt(const CDIB32* lpSrc, int x, int y, uint32_t dwDstRate, uint32_t dwSrcRate,
                     const CRect* lpSrcRect, const CSize* lpDstSize, const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    CBltMapping map;
    if (!map.Prepare(*this, *lpSrc, x, y, lpSrcRect, lpDstSize, lpClip))
    {
        return 0;
    }
    const uint32_t adr[3] = {Ch(dwDstRate, 16), Ch(dwDstRate, 8), Ch(dwDstRate, 0)};
    const uint32_t asr[3] = {Ch(dwSrcRate, 16), Ch(dwSrcRate, 8), Ch(dwSrcRate, 0)};
    map.ForEachKeyed(*this, *lpSrc, [&](uint32_t& d, uint32_t s) {
        uint32_t dwOut = 0;
        for (int i = 0; i < 3; ++i)
        {
            int nShift = 16 - 8 * i;
            uint32_t c = Ch(d, nShift) * adr[i] / 256 + Ch(s, nShift) * asr[i] / 256;
            dwOut |= std::min(c, 255u) << nShift;
        }
        d = dwOut;
    });
    return 0;
}

int CDIB32::SubColor(uint32_t dwColor, const CRect* lpRect)
{
    CRect rc = lpRect ? Intersect(*lpRect, GetRect()) : GetRect();
    const uint32_t r = Ch(dwColor, 16), g = Ch(dwColor, 8), b = Ch(dwColor, 0);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        uint32_t* p = m_adwPixel.data() + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth);
        for (int x = rc.left; x < rc.right; ++x)
        {
            uint32_t d = p[x];
            uint32_t nr = Ch(d, 16), ng = Ch(d, 8), nb = Ch(d, 0);
            nr = nr > r ? nr - r : 0;
            ng = ng > g ? ng - g : 0;
            nb = nb > b ? nb - b : 0;
            p[x] = (nr << 16) | (ng << 8) | nb;
        }
    }
    return 0;
}

namespace
{
// T[i] = 65536 cos(i pi / 256), truncated toward zero.
const std::array<int32_t, 512>& CosTable()
{
    static const std::array<int32_t, 512> s_anTable = [] {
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
int64_t RoundFixed(int64_t v) { return v >= 0 ? (v + 32768) >> 16 : -((-v + 32768) >> 16); }

// 32-bit two's-complement product sum, wrapping like the original integer arithmetic.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Floor of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
} // namespace

int CDIB32::RotoZoomBlt(const CDIB32* lpSrc, const CRect* lpSrcRect, int x, int y, int nAngle,
                        int nRate, int nAnchor, const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    CRect rcSrc = lpSrcRect ? Intersect(*lpSrcRect, lpSrc->GetRect()) : lpSrc->GetRect();
    if (rcSrc.IsEmpty())
    {
        return 0;
    }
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
    auto Turn = [&](int64_t cx, int64_t cy, int64_t& ox, int64_t& oy) {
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
    const int64_t e1x = x1 - x0, e1y = y1 - y0, e2x = x2 - x0, e2y = y2 - y0;
    int64_t det = e1x * e2y - e1y * e2x;
    if (det == 0)
    {
        return 0;
    }
    CRect rcLimit = GetRect();
    if (lpClip)
    {
        rcLimit = Intersect(rcLimit, *lpClip);
    }
    int64_t l = std::max<int64_t>(std::min({x0, x1, x2, x3}), rcLimit.left);
    int64_t r = std::min<int64_t>(std::max({x0, x1, x2, x3}) + 1, rcLimit.right);
    int64_t t = std::max<int64_t>(std::min({y0, y1, y2, y3}), rcLimit.top);
    int64_t b = std::min<int64_t>(std::max({y0, y1, y2, y3}) + 1, rcLimit.bottom);
    if (l >= r || t >= b)
    {
        return 0;
    }
    // With q the doubled centre relative to P0: s = (qx e2y - qy e2x) / det, t = (e1x qy - e1y qx) / det.
    int64_t sgn = det > 0 ? 1 : -1;
    const int64_t det2 = 2 * det * sgn;
    const uint32_t dwKey = lpSrc->GetColorKey();
    for (int64_t dy = t; dy < b; ++dy)
    {
        int64_t qy = 2 * (dy - y0) + 1;
        int64_t qx = 2 * (l - x0) + 1;
        int64_t ns = (qx * e2y - qy * e2x) * sgn;
        int64_t nt = (e1x * qy - e1y * qx) * sgn;
        const int64_t dns = 2 * e2y * sgn, dnt = -2 * e1y * sgn;
        uint32_t* lpRow = GetPtr() + static_cast<size_t>(dy) * static_cast<size_t>(m_nWidth);
        for (int64_t dx = l; dx < r; ++dx, ns += dns, nt += dnt)
        {
            if (ns < 0 || ns >= det2 || nt < 0 || nt >= det2)
            {
                continue;
            }
            int64_t sx = rcSrc.left + FloorDiv(ns * w, det2);
            int64_t sy = rcSrc.top + FloorDiv(nt * h, det2);
            uint32_t dwSrc = lpSrc->GetPixel(static_cast<int>(sx), static_cast<int>(sy));
            if (dwSrc != dwKey)
            {
                lpRow[dx] = dwSrc;
            }
        }
    }
    return 0;
}

namespace
{
int64_t ISqrt(int64_t n)
{
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
    {
        --r;
    }
    while ((r + 1) * (r + 1) <= n)
    {
        ++r;
    }
    return r;
}
} // namespace

int CDIB32::BurstBlt(const CDIB32* lpSrc, int x, int y, int nPhase, int /*nMode*/,
                     uint32_t /*dwBlend*/, const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    // The table is made on the first burst of the run; it is the only seeding of the game's
    // generator, so later draws continue the seeded sequence.
    static const std::array<uint8_t, 256> s_anR = [] {
        std::array<uint8_t, 256> an{};
        CRandom::Seed(0);
        for (auto& n : an)
        {
            n = static_cast<uint8_t>(CRandom::Rand() & 0xFF);
        }
        return an;
    }();
    if (nPhase < 1)
    {
        return 0;
    }
    if (nPhase >= 256)
    {
        return Blt(lpSrc, x, y, nullptr, nullptr, lpClip);
    }
    const int64_t w = lpSrc->GetWidth(), h = lpSrc->GetHeight();
    const int64_t d = w + h;
    const int64_t k = d - ((d * nPhase) >> 8);
    int64_t ax = 0, ay = 1;
    for (int64_t py = 0; py < h; py += 2, ax += 26, ay += 38)
    {
        for (int64_t px = 0; px < w; px += 4)
        {
            int64_t dx = px - w / 2, dy = py - h / 2;
            int64_t r = ISqrt(dx * dx + dy * dy);
            int64_t ux = r ? 256 * dx / r : 0;
            int64_t uy = r ? 256 * dy / r : 0;
            int64_t rx = s_anR[static_cast<size_t>((ax + px) & 255)];
            int64_t ry = s_anR[static_cast<size_t>((ay + px) & 255)];
            CRect rcPiece{static_cast<int>(px), static_cast<int>(py), static_cast<int>(std::min(px + 4, w)),
                          static_cast<int>(std::min(py + 2, h))};
            int64_t nx = x + px + ((rx * ux * k) >> 16);
            int64_t ny = y + py + ((ry * uy * k) >> 16);
            Blt(lpSrc, static_cast<int>(nx), static_cast<int>(ny), &rcPiece, nullptr, lpClip);
        }
    }
    return 0;
}
