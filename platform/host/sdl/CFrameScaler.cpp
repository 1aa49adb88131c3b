/*
 * Paints a frame's rectangle into target pixels and skips what is already there. SetPlacement must
 * come first: it settles either a whole-number m_nScale or, when that stays 0, the blend tables
 * m_aColumn and m_aRow. Draw clips the rectangle, compares it with m_anShown, and goes through
 * DrawWhole, or through Tighten or Keep, then Span and DrawSmooth. Both paths update m_anShown for
 * the pixels they take, so the next call compares against the last picture. The target must
 * therefore keep its pixels between calls; a caller whose target lost them passes bWhole.
 */
#include "platform/host/sdl/CFrameScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
// The bounds of the rows' runs drawn.
class CBounds
{
  public:
    // Rows must come in rising y: the first call fixes the top, and each later one moves the
    // bottom to y + 1. Several runs of the same row may be added.
    void Add(int x0, int x1, int y)
    {
        m_nX0 = std::min(m_nX0, x0);
        m_nX1 = std::max(m_nX1, x1);
        m_nY0 = m_nY0 < 0 ? y : m_nY0;
        m_nY1 = y + 1;
    }
    CDisplayLayout::CRect Get() const
    {
        // With no run added, the starting values of m_nX0 and m_nX1 would give a huge negative
        // width.
        if (m_nY0 < 0)
        {
            return {};
        }
        return {m_nX0, m_nY0, m_nX1 - m_nX0, m_nY1 - m_nY0};
    }

  private:
    int m_nX0 = 1 << 30, m_nX1 = -1, m_nY0 = -1, m_nY1 = -1;
};
} // namespace

void CFrameScaler::SetPlacement(int nFrameWidth, int nFrameHeight, const CRect& rcPlace)
{
    // The same placement again keeps m_anShown valid, so repeating the call does not force a full
    // redraw.
    if (nFrameWidth == m_nFrameWidth && nFrameHeight == m_nFrameHeight && rcPlace == m_rcPlace)
    {
        return;
    }
    m_nFrameWidth = nFrameWidth;
    m_nFrameHeight = nFrameHeight;
    m_rcPlace = rcPlace;
    m_nScale = 0;
    // The pixels in m_anShown were drawn for another place or size, so the next Draw must not skip
    // those that match.
    m_bShownValid = false;
    m_aColumn.clear();
    m_aRow.clear();
    if (nFrameWidth <= 0 || nFrameHeight <= 0 || rcPlace.w <= 0 || rcPlace.h <= 0)
    {
        return;
    }
    // Both axes need the same factor without a remainder: 320 x 200 in 960 x 600 gives 3, but in
    // 960 x 400 the factors are 3 and 2, so the tables are used.
    if (rcPlace.w % nFrameWidth == 0 && rcPlace.w / nFrameWidth == rcPlace.h / nFrameHeight &&
        rcPlace.h % nFrameHeight == 0)
    {
        m_nScale = rcPlace.w / nFrameWidth;
        return;
    }
    m_aColumn = MakeTaps(nFrameWidth, rcPlace.w);
    m_aRow = MakeTaps(nFrameHeight, rcPlace.h);
}

std::vector<CFrameScaler::CTap> CFrameScaler::MakeTaps(int nFrom, int nTo)
{
    // Screen pixel d covers the frame's [d * nFrom / nTo, (d + 1) * nFrom / nTo), counted
    // in 1/nTo of a game pixel.
    std::vector<CTap> a(static_cast<size_t>(nTo));
    for (int d = 0; d < nTo; ++d)
    {
        const long long nStart = static_cast<long long>(d) * nFrom;
        const long long nEnd = nStart + nFrom;
        CTap& tap = a[static_cast<size_t>(d)];
        tap.nIndex = static_cast<int>(nStart / nTo);
        const long long nBoundary = (tap.nIndex + 1LL) * nTo;
        // The last test keeps nIndex + 1 inside the frame whenever the weight is below 256;
        // DrawSmooth relies on that when it reads the next game pixel.
        if (nFrom >= nTo || nEnd <= nBoundary || tap.nIndex + 1 >= nFrom)
        {
            // Within one game pixel, or smaller than the frame (a tiny screen): the pixel
            // under the screen pixel's middle.
            if (nFrom > nTo)
            {
                // For 4 game pixels on 2 screen pixels this picks (0 + 2) / 2 = 1 and (4 + 2) / 2
                // = 3. Adding only half a share keeps the index below nFrom.
                tap.nIndex = static_cast<int>((nStart + nFrom / 2) / nTo);
            }
            tap.nWeight = 256;
        }
        else
        {
            // The part before the boundary, rounded down to 0..255. For 2 game pixels on 3 screen
            // pixels, d = 1 covers [2, 4) with the boundary at 3, so the weight is (3 - 2) * 256 /
            // 2 = 128, half of each.
            tap.nWeight = static_cast<int>((nBoundary - nStart) * 256 / nFrom);
        }
    }
    return a;
}

void CFrameScaler::Span(int nFrom0, int nFrom1, int nFrameSize, int nPlaceSize, int& n0,
                        int& n1) const
{
    // Every screen pixel whose share of the frame overlaps [nFrom0, nFrom1).
    n0 = static_cast<int>(static_cast<long long>(nFrom0) * nPlaceSize / nFrameSize);
    // The start rounds down and the end rounds up, so partly covered screen pixels count. Game
    // pixel 10 of 100 on 150 screen pixels gives [15, 17), widened below to [14, 18).
    n1 = static_cast<int>((static_cast<long long>(nFrom1) * nPlaceSize + nFrameSize - 1) /
                          nFrameSize);
    // The clamp keeps the widened run within the tables, which have nPlaceSize entries.
    n0 = std::clamp(n0 - 1, 0, nPlaceSize);
    n1 = std::clamp(n1 + 1, 0, nPlaceSize);
}

// Trims equal pixels from both ends of each row and returns one box around what remains, so the
// box may still hold unchanged pixels.
CFrameScaler::CRect CFrameScaler::Tighten(const uint32_t* lpFrame, int nFramePitch, const CRect& rc)
{
    const size_t nSize = static_cast<size_t>(m_nFrameWidth) * static_cast<size_t>(m_nFrameHeight);
    if (!m_bShownValid || m_anShown.size() != nSize)
    {
        return rc; // nothing to compare with: all of it
    }
    CBounds bounds;
    for (int y = rc.y; y < rc.y + rc.h; ++y)
    {
        const uint32_t* lpNew = lpFrame + static_cast<std::ptrdiff_t>(y) * nFramePitch;
        uint32_t* lpOld = m_anShown.data() + static_cast<std::ptrdiff_t>(y) * m_nFrameWidth;
        int x0 = rc.x, x1 = rc.x + rc.w;
        while (x0 < x1 && lpNew[x0] == lpOld[x0])
        {
            ++x0;
        }
        if (x0 == x1)
        {
            continue;
        }
        // Needs no bound: the pixel at x0 is known to differ and stops the loop.
        while (lpNew[x1 - 1] == lpOld[x1 - 1])
        {
            --x1;
        }
        std::memcpy(lpOld + x0, lpNew + x0, static_cast<size_t>(x1 - x0) * 4);
        bounds.Add(x0, x1, y);
    }
    return bounds.Get();
}

CFrameScaler::CRect CFrameScaler::Draw(const uint32_t* lpFrame, int nFramePitch,
                                       const CRect& rcFrame, const CPixels& target, bool bWhole)
{
    // Only the part inside the frame is kept: x = -5 with w = 20 becomes x = 0 with w = 15.
    CRect rc{std::max(rcFrame.x, 0), std::max(rcFrame.y, 0), 0, 0};
    rc.w = std::min(rcFrame.x + rcFrame.w, m_nFrameWidth) - rc.x;
    rc.h = std::min(rcFrame.y + rcFrame.h, m_nFrameHeight) - rc.y;
    // Leaving here changes no state, so m_anShown still matches what was last drawn.
    if (rc.w <= 0 || rc.h <= 0 || m_rcPlace.w <= 0 || !target.lpPixels || m_rcPlace.x < 0 ||
        m_rcPlace.y < 0 || m_rcPlace.x + m_rcPlace.w > target.nWidth ||
        m_rcPlace.y + m_rcPlace.h > target.nHeight)
    {
        return {};
    }
    const size_t nSize = static_cast<size_t>(m_nFrameWidth) * static_cast<size_t>(m_nFrameHeight);
    const bool bCompare = !bWhole && m_bShownValid && m_anShown.size() == nSize;
    if (!bCompare)
    {
        // Drawn as it is; nothing is compared with until the whole frame has been drawn once.
        m_anShown.resize(nSize);
        // A partial rectangle drawn with bWhole also clears the flag, and later calls then draw
        // all of their rectangle until one covers the whole frame.
        m_bShownValid = rc.x == 0 && rc.y == 0 && rc.w == m_nFrameWidth && rc.h == m_nFrameHeight;
    }
    if (m_nScale > 0)
    {
        CRect rcDrawn;
        switch (m_nScale)
        {
        case 1:
            rcDrawn = DrawWhole<1>(lpFrame, nFramePitch, rc, target, bCompare);
            break;
        case 2:
            rcDrawn = DrawWhole<2>(lpFrame, nFramePitch, rc, target, bCompare);
            break;
        case 3:
            rcDrawn = DrawWhole<3>(lpFrame, nFramePitch, rc, target, bCompare);
            break;
        case 4:
            rcDrawn = DrawWhole<4>(lpFrame, nFramePitch, rc, target, bCompare);
            break;
        default:
            rcDrawn = DrawWhole<0>(lpFrame, nFramePitch, rc, target, bCompare);
            break;
        }
        if (rcDrawn.w <= 0)
        {
            return {};
        }
        // DrawWhole answers in frame pixels. At scale 3 and place x = 100, a drawn x = 10, w = 4
        // becomes x = 130, w = 12.
        return {m_rcPlace.x + rcDrawn.x * m_nScale, m_rcPlace.y + rcDrawn.y * m_nScale,
                rcDrawn.w * m_nScale, rcDrawn.h * m_nScale};
    }
    if (bCompare)
    {
        rc = Tighten(lpFrame, nFramePitch, rc);
        if (rc.w <= 0 || rc.h <= 0)
        {
            return {};
        }
    }
    else
    {
        // Tighten stores the new pixels itself; without a comparison they must be stored here.
        Keep(lpFrame, nFramePitch, rc.y, rc.x, rc.x + rc.w, rc.h);
    }
    int nX0 = 0, nX1 = 0, nY0 = 0, nY1 = 0;
    Span(rc.x, rc.x + rc.w, m_nFrameWidth, m_rcPlace.w, nX0, nX1);
    Span(rc.y, rc.y + rc.h, m_nFrameHeight, m_rcPlace.h, nY0, nY1);
    const CRect rcOut{nX0, nY0, nX1 - nX0, nY1 - nY0};
    // Blending reads game pixels next to rc as well, so lpFrame must hold the whole frame, not
    // just the changed rectangle.
    DrawSmooth(lpFrame, nFramePitch, m_nFrameHeight, rcOut, target);
    return {m_rcPlace.x + rcOut.x, m_rcPlace.y + rcOut.y, rcOut.w, rcOut.h};
}

void CFrameScaler::Keep(const uint32_t* lpFrame, int nFramePitch, int y, int x0, int x1, int nRows)
{
    for (int i = 0; i < nRows; ++i, ++y)
    {
        std::memcpy(m_anShown.data() + static_cast<std::ptrdiff_t>(y) * m_nFrameWidth + x0,
                    lpFrame + static_cast<std::ptrdiff_t>(y) * nFramePitch + x0,
                    static_cast<size_t>(x1 - x0) * 4);
    }
}

// S is the scale where it is known when compiled (the common ones, unrolled), 0 otherwise.
template <int S>
CFrameScaler::CRect CFrameScaler::DrawWhole(const uint32_t* lpFrame, int nFramePitch,
                                            const CRect& rc, const CPixels& target, bool bCompare)
{
    // Pixels alike for this many in a row end a run: shorter gaps are drawn through.
    constexpr int kGap = 8;
    // In the unrolled versions s is a constant, which lets the compiler fix the length of the
    // inner loops.
    const int s = S > 0 ? S : m_nScale;
    CBounds bounds;
    for (int y = rc.y; y < rc.y + rc.h; ++y)
    {
        const uint32_t* lpSrc = lpFrame + static_cast<std::ptrdiff_t>(y) * nFramePitch;
        const uint32_t* lpOld = m_anShown.data() + static_cast<std::ptrdiff_t>(y) * m_nFrameWidth;
        uint32_t* lpRow = target.lpPixels +
                          static_cast<std::ptrdiff_t>(m_rcPlace.y + y * s) * target.nPitch +
                          m_rcPlace.x;
        const int nEnd = rc.x + rc.w;
        int x = rc.x;
        while (x < nEnd)
        {
            int x0 = x, x1 = nEnd;
            if (bCompare)
            {
                while (x0 < nEnd && lpSrc[x0] == lpOld[x0])
                {
                    ++x0;
                }
                if (x0 == nEnd)
                {
                    break;
                }
                int nLast = x0;
                // nLast is the last differing pixel seen. If 10 and 18 differ, 18 - 10 = 8 still
                // joins them into one run; if the next is 19, the run ends as [10, 11) and 19
                // starts another.
                for (x1 = x0 + 1; x1 < nEnd && x1 - nLast <= kGap; ++x1)
                {
                    if (lpSrc[x1] != lpOld[x1])
                    {
                        nLast = x1;
                    }
                }
                x1 = nLast + 1;
            }
            x = x1;
            // Must follow the comparison, which reads the old pixels of this run from the same
            // buffer.
            Keep(lpFrame, nFramePitch, y, x0, x1, 1);
            uint32_t* lpFirst = lpRow + static_cast<std::ptrdiff_t>(x0) * s;
            uint32_t* lpOut = lpFirst;
            for (int i = x0; i < x1; ++i)
            {
                const uint32_t c = lpSrc[i];
                for (int k = 0; k < s; ++k)
                {
                    *lpOut++ = c;
                }
            }
            // The block's other rows are the same row again.
            const size_t nBytes = static_cast<size_t>(x1 - x0) * static_cast<size_t>(s) * 4;
            for (int k = 1; k < s; ++k)
            {
                std::memcpy(lpFirst + static_cast<std::ptrdiff_t>(k) * target.nPitch, lpFirst,
                            nBytes);
            }
            bounds.Add(x0, x1, y);
        }
    }
    return bounds.Get();
}

namespace
{
// a * w + b * (256 - w) per channel, w out of 256.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w)
{
    // The weights add up to 256, so a channel's sum is at most 255 * 256. Red and blue can then
    // share one 32-bit product without running into each other, and equal colours come out
    // unchanged. The top byte of the result is 0.
    const uint32_t v = 256 - w;
    const uint32_t rb = ((a & 0xFF00FFu) * w + (b & 0xFF00FFu) * v) >> 8;
    const uint32_t g = ((a & 0x00FF00u) * w + (b & 0x00FF00u) * v) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}
} // namespace

void CFrameScaler::DrawSmooth(const uint32_t* lpFrame, int nFramePitch, int nFrameHeight,
                              const CRect& rcOut, const CPixels& target) const
{
    // rcOut counts from the placement's corner, as the tables do; m_rcPlace is added only for the
    // target address.
    for (int y = rcOut.y; y < rcOut.y + rcOut.h; ++y)
    {
        const CTap& row = m_aRow[static_cast<size_t>(y)];
        const uint32_t* lpTop = lpFrame + static_cast<std::ptrdiff_t>(row.nIndex) * nFramePitch;
        // On the last row the weight is 256 and lpBottom is never read; the limit just keeps the
        // pointer inside the frame.
        const int nNext = std::min(row.nIndex + 1, nFrameHeight - 1);
        const uint32_t* lpBottom = lpFrame + static_cast<std::ptrdiff_t>(nNext) * nFramePitch;
        uint32_t* lpOut = target.lpPixels +
                          static_cast<std::ptrdiff_t>(m_rcPlace.y + y) * target.nPitch +
                          m_rcPlace.x;
        const uint32_t nRowWeight = static_cast<uint32_t>(row.nWeight);
        for (int x = rcOut.x; x < rcOut.x + rcOut.w; ++x)
        {
            const CTap& col = m_aColumn[static_cast<size_t>(x)];
            uint32_t c = lpTop[col.nIndex];
            if (col.nWeight != 256)
            {
                c = Mix(c, lpTop[col.nIndex + 1], static_cast<uint32_t>(col.nWeight));
            }
            if (nRowWeight != 256)
            {
                // Both rows are blended across first with the same column weight, then the two
                // results are blended down.
                uint32_t d = lpBottom[col.nIndex];
                if (col.nWeight != 256)
                {
                    d = Mix(d, lpBottom[col.nIndex + 1], static_cast<uint32_t>(col.nWeight));
                }
                c = Mix(c, d, nRowWeight);
            }
            lpOut[x] = c;
        }
    }
}

void CFrameScaler::ClearBars(const CPixels& target) const
{
    if (!target.lpPixels)
    {
        return;
    }
    const CRect& p = m_rcPlace;
    for (int y = 0; y < target.nHeight; ++y)
    {
        uint32_t* lpRow = target.lpPixels + static_cast<std::ptrdiff_t>(y) * target.nPitch;
        // Rows above or below the placement are black in full, as is every row when the placement
        // has no width.
        if (y < p.y || y >= p.y + p.h || p.w <= 0)
        {
            std::fill(lpRow, lpRow + target.nWidth, 0u);
            continue;
        }
        std::fill(lpRow, lpRow + std::clamp(p.x, 0, target.nWidth), 0u);
        // With a target 1920 wide and a placement at x = 240, w = 1440, the two fills cover [0,
        // 240) and [1680, 1920).
        std::fill(lpRow + std::clamp(p.x + p.w, 0, target.nWidth), lpRow + target.nWidth, 0u);
    }
}
