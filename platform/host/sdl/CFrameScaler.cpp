#include "platform/host/sdl/CFrameScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

void CFrameScaler::SetPlacement(int nFrameWidth, int nFrameHeight, const CRect& rcPlace)
{
    if (nFrameWidth == m_nFrameWidth && nFrameHeight == m_nFrameHeight && rcPlace == m_rcPlace)
    {
        return;
    }
    m_nFrameWidth = nFrameWidth;
    m_nFrameHeight = nFrameHeight;
    m_rcPlace = rcPlace;
    m_nScale = 0;
    m_aColumn.clear();
    m_aRow.clear();
    if (nFrameWidth <= 0 || nFrameHeight <= 0 || rcPlace.w <= 0 || rcPlace.h <= 0)
    {
        return;
    }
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
        if (nFrom >= nTo || nEnd <= nBoundary || tap.nIndex + 1 >= nFrom)
        {
            // Within one game pixel, or smaller than the frame (a tiny screen): the pixel
            // under the screen pixel's middle.
            if (nFrom > nTo)
            {
                tap.nIndex = static_cast<int>((nStart + nFrom / 2) / nTo);
            }
            tap.nWeight = 256;
        }
        else
        {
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
    n1 = static_cast<int>((static_cast<long long>(nFrom1) * nPlaceSize + nFrameSize - 1) /
                          nFrameSize);
    n0 = std::clamp(n0 - 1, 0, nPlaceSize);
    n1 = std::clamp(n1 + 1, 0, nPlaceSize);
}

CFrameScaler::CRect CFrameScaler::Draw(const uint32_t* lpFrame, int nFramePitch,
                                       const CRect& rcFrame, const CPixels& target) const
{
    CRect rc{std::max(rcFrame.x, 0), std::max(rcFrame.y, 0), 0, 0};
    rc.w = std::min(rcFrame.x + rcFrame.w, m_nFrameWidth) - rc.x;
    rc.h = std::min(rcFrame.y + rcFrame.h, m_nFrameHeight) - rc.y;
    if (rc.w <= 0 || rc.h <= 0 || m_rcPlace.w <= 0 || !target.lpPixels ||
        m_rcPlace.x < 0 || m_rcPlace.y < 0 || m_rcPlace.x + m_rcPlace.w > target.nWidth ||
        m_rcPlace.y + m_rcPlace.h > target.nHeight)
    {
        return {};
    }
    if (m_nScale > 0)
    {
        DrawWhole(lpFrame, nFramePitch, rc, target);
        return {m_rcPlace.x + rc.x * m_nScale, m_rcPlace.y + rc.y * m_nScale, rc.w * m_nScale,
                rc.h * m_nScale};
    }
    int nX0 = 0, nX1 = 0, nY0 = 0, nY1 = 0;
    Span(rc.x, rc.x + rc.w, m_nFrameWidth, m_rcPlace.w, nX0, nX1);
    Span(rc.y, rc.y + rc.h, m_nFrameHeight, m_rcPlace.h, nY0, nY1);
    const CRect rcOut{nX0, nY0, nX1 - nX0, nY1 - nY0};
    DrawSmooth(lpFrame, nFramePitch, m_nFrameHeight, rcOut, target);
    return {m_rcPlace.x + rcOut.x, m_rcPlace.y + rcOut.y, rcOut.w, rcOut.h};
}

void CFrameScaler::DrawWhole(const uint32_t* lpFrame, int nFramePitch, const CRect& rc,
                             const CPixels& target) const
{
    const int s = m_nScale;
    const size_t nRowBytes = static_cast<size_t>(rc.w) * static_cast<size_t>(s) * 4;
    for (int y = rc.y; y < rc.y + rc.h; ++y)
    {
        const uint32_t* lpSrc = lpFrame + static_cast<std::ptrdiff_t>(y) * nFramePitch + rc.x;
        uint32_t* lpFirst = target.lpPixels +
                            static_cast<std::ptrdiff_t>(m_rcPlace.y + y * s) * target.nPitch +
                            m_rcPlace.x + rc.x * s;
        uint32_t* lpOut = lpFirst;
        for (int x = 0; x < rc.w; ++x)
        {
            const uint32_t c = lpSrc[x];
            for (int k = 0; k < s; ++k)
            {
                *lpOut++ = c;
            }
        }
        // The block's other rows are the same row again.
        for (int k = 1; k < s; ++k)
        {
            std::memcpy(lpFirst + static_cast<std::ptrdiff_t>(k) * target.nPitch, lpFirst, nRowBytes);
        }
    }
}

namespace
{
// a * w + b * (256 - w) per channel, w out of 256.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t v = 256 - w;
    const uint32_t rb = ((a & 0xFF00FFu) * w + (b & 0xFF00FFu) * v) >> 8;
    const uint32_t g = ((a & 0x00FF00u) * w + (b & 0x00FF00u) * v) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}
} // namespace

void CFrameScaler::DrawSmooth(const uint32_t* lpFrame, int nFramePitch, int nFrameHeight,
                              const CRect& rcOut, const CPixels& target) const
{
    for (int y = rcOut.y; y < rcOut.y + rcOut.h; ++y)
    {
        const CTap& row = m_aRow[static_cast<size_t>(y)];
        const uint32_t* lpTop = lpFrame + static_cast<std::ptrdiff_t>(row.nIndex) * nFramePitch;
        const int nNext = std::min(row.nIndex + 1, nFrameHeight - 1);
        const uint32_t* lpBottom = lpFrame + static_cast<std::ptrdiff_t>(nNext) * nFramePitch;
        uint32_t* lpOut = target.lpPixels +
                          static_cast<std::ptrdiff_t>(m_rcPlace.y + y) * target.nPitch + m_rcPlace.x;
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
        if (y < p.y || y >= p.y + p.h || p.w <= 0)
        {
            std::fill(lpRow, lpRow + target.nWidth, 0u);
            continue;
        }
        std::fill(lpRow, lpRow + std::clamp(p.x, 0, target.nWidth), 0u);
        std::fill(lpRow + std::clamp(p.x + p.w, 0, target.nWidth), lpRow + target.nWidth, 0u);
    }
}
