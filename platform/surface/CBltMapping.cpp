/*
 * Works out which destination pixels a blit covers and which source pixel each of them takes.
 * Prepare settles the sizes, then either leaves an unscaled blit to ClipOneToOne or cuts the
 * placement itself and has MapAxis fill one table for columns and one for rows. The results stay
 * in the members for the drawing code; they may be used only after Prepare has returned true, and
 * the next Prepare replaces them.
 */
#include "platform/surface/CBltMapping.h"

#include <algorithm>

bool CBltMapping::Prepare(const CDIB32& dst, const CDIB32& src, int x, int y,
                          const CRect* lpSrcRect, const CSize* lpDstSize, const CRect* lpClip)
{
    CRect rcSrc = lpSrcRect ? *lpSrcRect : src.GetRect();
    if (rcSrc.IsEmpty() || src.GetWidth() <= 0 || dst.GetWidth() <= 0)
    {
        return false;
    }
    const int64_t nSrcW = rcSrc.Width();
    const int64_t nSrcH = rcSrc.Height();
    const int64_t nDstW = lpDstSize ? lpDstSize->cx : nSrcW;
    const int64_t nDstH = lpDstSize ? lpDstSize->cy : nSrcH;
    if (nDstW <= 0 || nDstH <= 0)
    {
        return false;
    }
    // Set before either route is taken, because GetSrcY uses it to choose between the row table
    // and a plain offset.
    m_bScaled = nDstW != nSrcW || nDstH != nSrcH;
    if (!m_bScaled)
    {
        return ClipOneToOne(dst, src, x, y, lpSrcRect, lpClip, m_rcDst, m_nSrcX0, m_nSrcY0);
    }

    // Destination placement, in 64 bits so that no position can overflow.
    const int64_t nLeft = x, nTop = y;
    int64_t l = nLeft, t = nTop, r = nLeft + nDstW, b = nTop + nDstH;
    CRect rcLimit = dst.GetRect();
    if (lpClip)
    {
        rcLimit = Intersect(rcLimit, *lpClip);
    }
    l = l > rcLimit.left ? l : rcLimit.left;
    t = t > rcLimit.top ? t : rcLimit.top;
    r = r < rcLimit.right ? r : rcLimit.right;
    b = b < rcLimit.bottom ? b : rcLimit.bottom;
    // An empty cut must end here: MapAxis sizes its table by the difference, and a negative one
    // would become a huge size_t.
    if (l >= r || t >= b)
    {
        return false;
    }

    // Scaled: map each destination column and row back to the source.
    int64_t nFirstX, nLastX, nFirstY, nLastY;
    // The uncut origin goes along with the cut range, so cells lost at the left still count:
    // placed at -10, visible column 0 is mapped as cell 10 of the placement.
    MapAxis(CAxis{l, r, nLeft, rcSrc.left, nSrcW, nDstW, src.GetWidth()}, m_anSrcX, nFirstX,
            nLastX);
    MapAxis(CAxis{t, b, nTop, rcSrc.top, nSrcH, nDstH, src.GetHeight()}, m_anSrcY, nFirstY, nLastY);
    // Happens when the visible cells all map outside the source. The first entries read below need
    // tables that hold something.
    if (m_anSrcX.Empty() || m_anSrcY.Empty())
    {
        return false;
    }
    // Shrunk to the cells kept, so that entry 0 of each table belongs to the left column or top
    // row of this rectangle, as GetSrcY and ForEachScaledKeyed assume.
    m_rcDst = CRect{static_cast<int>(nFirstX), static_cast<int>(nFirstY), static_cast<int>(nLastX),
                    static_cast<int>(nLastY)};
    m_nSrcX0 = m_anSrcX[0];
    m_nSrcY0 = m_anSrcY[0];
    return true;
}

void CBltMapping::MapAxis(const CAxis& axis, CMap& anOut, int64_t& nFirst, int64_t& nLast)
{
    const int64_t nFrom = axis.nFrom, nTo = axis.nTo, nOrigin = axis.nOrigin;
    const int64_t nSrcLen = axis.nSrcLen, nDstLen = axis.nDstLen;
    anOut.Clear(static_cast<size_t>(nTo - nFrom));
    // Starts as a reversed range: while nFirst is still nTo, every d in the loop lies below it,
    // which is how the loop knows that no cell has been kept.
    nFirst = nTo;
    nLast = nFrom;
    // s = start + (d - origin) * srcLen / dstLen, stepped without a division per pixel
    // (d - origin is never negative: the destination is cut to the placement).
    int64_t nQuot = (nFrom - nOrigin) * nSrcLen / nDstLen;
    // Quotient and remainder are carried along together. Two source cells over five give the
    // remainders 0, 2, 4, 1, 3 and so the source cells 0, 0, 0, 1, 1.
    int64_t nRem = (nFrom - nOrigin) * nSrcLen % nDstLen;
    for (int64_t d = nFrom; d < nTo; ++d, nRem += nSrcLen)
    {
        // Shrinking can pass several source cells in one step, so this has to loop: ten cells over
        // four take 0, 2, 5, 7.
        while (nRem >= nDstLen)
        {
            nRem -= nDstLen;
            ++nQuot;
        }
        const int64_t s = axis.nSrcStart + nQuot;
        // s never falls as d grows, so the cells outside the source lie at the ends and those kept
        // are one unbroken run, which a first and last cell can describe.
        if (s < 0 || s >= axis.nSrcLimit)
        {
            if (d < nFirst)
            {
                continue; // still before the source: move the start on
            }
            break;
        }
        if (d < nFirst)
        {
            nFirst = d;
        }
        nLast = d + 1;
        anOut.Push(static_cast<int>(s));
    }
}

bool CBltMapping::ClipOneToOne(const CDIB32& dst, const CDIB32& src, int x, int y,
                               const CRect* lpSrcRect, const CRect* lpClip, CRect& rcDst,
                               int& nSrcX0, int& nSrcY0)
{
    // Checked here as well as in Prepare, since this can be called by itself. On false the output
    // arguments are left untouched.
    const CRect rcSrc = lpSrcRect ? *lpSrcRect : src.GetRect();
    if (rcSrc.IsEmpty() || src.GetWidth() <= 0 || dst.GetWidth() <= 0)
    {
        return false;
    }
    // In 64 bits so that no position can overflow.
    const int64_t nLeft = x, nTop = y;
    int64_t l = nLeft, t = nTop, r = nLeft + rcSrc.Width(), b = nTop + rcSrc.Height();
    CRect rcLimit = dst.GetRect();
    if (lpClip)
    {
        rcLimit = Intersect(rcLimit, *lpClip);
    }
    // Cut to the destination and the clip, then so that it maps inside the source surface.
    const int64_t nDx = rcSrc.left - nLeft, nDy = rcSrc.top - nTop; // source = destination + d
    // Source column 0 lies at destination -nDx. A source rectangle starting at -3 and drawn at x =
    // 10 has nDx = -13, so l moves from 10 to 13 and nSrcX0 becomes 0.
    l = std::max({l, int64_t{rcLimit.left}, -nDx});
    t = std::max({t, int64_t{rcLimit.top}, -nDy});
    r = std::min({r, int64_t{rcLimit.right}, src.GetWidth() - nDx});
    b = std::min({b, int64_t{rcLimit.bottom}, src.GetHeight() - nDy});
    if (l >= r || t >= b)
    {
        return false;
    }
    rcDst =
        CRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
    // The cuts above keep l + nDx from 0 to below the source's width, and the row likewise, so
    // narrowing to int loses nothing.
    nSrcX0 = static_cast<int>(l + nDx);
    nSrcY0 = static_cast<int>(t + nDy);
    return true;
}
