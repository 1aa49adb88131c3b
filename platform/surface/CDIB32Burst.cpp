// The picture broken into pieces flying out from its centre.
#include "platform/surface/CDIB32.h"

#include "platform/surface/CRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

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

namespace
{
// Made on the first burst of the run; it is the only seeding of the game's generator, so
// later draws continue the seeded sequence.
const std::array<uint8_t, 256>& BurstTable()
{
    static const std::array<uint8_t, 256> s_anR = []
    {
        std::array<uint8_t, 256> an{};
        CRandom::Seed(0);
        for (auto& n : an)
        {
            n = static_cast<uint8_t>(CRandom::Rand() & 0xFF);
        }
        return an;
    }();
    return s_anR;
}
} // namespace

int CDIB32::BurstBlt(const CDIB32* lpSrc, int x, int y, int nPhase, int /*nMode*/,
                     uint32_t /*dwBlend*/, const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    BurstTable(); // made on the first call, whatever its phase
    if (nPhase < 1)
    {
        return 0;
    }
    if (nPhase >= 256)
    {
        return Blt(lpSrc, x, y, nullptr, nullptr, lpClip);
    }
    const CRect rcLimit = lpClip ? Intersect(GetRect(), *lpClip) : GetRect();
    if (rcLimit.IsEmpty())
    {
        return 0;
    }
    std::optional<CDIB32> self;
    DrawBurstBlt(ReadFrom(*lpSrc, self), x, y, nPhase, rcLimit);
    if (m_lpLog)
    {
        // The pieces fly anywhere: the call's bounds are all it may write.
        m_lpLog->Note(CFrameLog::CCall{
            CFrameLog::CBurstBlt{CFrameLog::Source(*lpSrc), x, y, nPhase, CFrameLog::Given(lpClip)},
            rcLimit});
    }
    return 0;
}

void CDIB32::DrawBurstBlt(const CDIB32& src, int x, int y, int nPhase, const CRect& rcLimit)
{
    const std::array<uint8_t, 256>& s_anR = BurstTable();
    const int64_t w = src.GetWidth(), h = src.GetHeight();
    const int64_t d = w + h;
    const int64_t k = d - ((d * nPhase) >> 8);
    const uint32_t dwKey = src.GetColorKey();
    const uint32_t* lpSrcPixels = src.GetPtr();
    uint32_t* lpDst = GetDrawPtr();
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
            const int64_t nx = x + px + ((rx * ux * k) >> 16);
            const int64_t ny = y + py + ((ry * uy * k) >> 16);
            // The piece, 4 x 2 or what is left at the edges, copied as the keyed Blt would.
            const int64_t pw = std::min<int64_t>(4, w - px), ph = std::min<int64_t>(2, h - py);
            for (int64_t j = 0; j < ph; ++j)
            {
                const int64_t ty = ny + j;
                if (ty < rcLimit.top || ty >= rcLimit.bottom)
                {
                    continue;
                }
                const uint32_t* lpSrcRow = lpSrcPixels + (py + j) * w + px;
                uint32_t* lpDstRow = lpDst + ty * m_nWidth;
                for (int64_t i = 0; i < pw; ++i)
                {
                    const int64_t tx = nx + i;
                    if (tx >= rcLimit.left && tx < rcLimit.right && lpSrcRow[i] != dwKey)
                    {
                        lpDstRow[tx] = lpSrcRow[i];
                    }
                }
            }
        }
    }
}
