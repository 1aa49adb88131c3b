// The colour-keyed copy, one to one or scaled.
#include "platform/surface/CDIB32.h"

#include "platform/surface/CBltMapping.h"

#include <algorithm>
#include <cstring>

bool CDIB32::IsOneToOne(const CDIB32& src, const CRect* lpSrcRect, const CSize* lpDstSize)
{
    const CRect rcWhole = lpSrcRect ? *lpSrcRect : src.GetRect();
    return !lpDstSize || (lpDstSize->cx == rcWhole.Width() && lpDstSize->cy == rcWhole.Height());
}

int CDIB32::Blt(const CDIB32* lpSrc, int x, int y, const CRect* lpSrcRect, const CSize* lpDstSize,
                const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    std::optional<CDIB32> self;
    const CRect rc = DrawBlt(ReadFrom(*lpSrc, self), x, y, lpSrcRect, lpDstSize, lpClip);
    if (m_lpLog && !rc.IsEmpty())
    {
        m_lpLog->Note(CFrameLog::CCall{
            CFrameLog::CBlt{CFrameLog::Place(*lpSrc, x, y, lpSrcRect, lpDstSize, lpClip)}, rc});
    }
    return 0;
}

namespace
{
// Short runs (a twinkling star's arms) cost less copied in place than through a call; long
// ones (sprites) go to memcpy.
inline void CopyRun(uint32_t* lpTo, const uint32_t* lpFrom, int n)
{
    if (n <= 8)
    {
        for (int i = 0; i < n; ++i)
        {
            lpTo[i] = lpFrom[i];
        }
    }
    else
    {
        std::memcpy(lpTo, lpFrom, static_cast<size_t>(n) * sizeof(uint32_t));
    }
}

// Where a one-to-one copy reads and writes: rc on the destination, from (nSrcX0, nSrcY0).
struct COneToOne
{
    const uint32_t* lpSrcPixels;
    size_t nSrcPitch;
    uint32_t* lpDst;
    size_t nDstPitch;
    CRect rc;
    int nSrcX0;
    int nSrcY0;
};

// The cell's own runs: no search, and no cutting unless the blit is cut at a side.
void CopyCellRuns(const CDIB32::CRuns::CCell& cell, const CRect& rcCell, const COneToOne& m)
{
    const int nSrcX0 = m.nSrcX0;
    const int nSrcX1 = nSrcX0 + m.rc.Width();
    const bool bCut = nSrcX0 > rcCell.left || nSrcX1 < rcCell.right;
    const size_t nSrcPitch = m.nSrcPitch;
    const size_t nDstPitch = m.nDstPitch;
    const int nSy0 = m.nSrcY0;
    const uint32_t* lpSrcRow = m.lpSrcPixels + static_cast<size_t>(nSy0) * nSrcPitch;
    uint32_t* lpDstRow = m.lpDst + static_cast<size_t>(m.rc.top) * nDstPitch + m.rc.left - nSrcX0;
    // The cell's rows follow one another in its table: one pointer walks them all.
    const uint32_t* lpRowStart = cell.anRowStart.data() + (nSy0 - rcCell.top);
    const uint32_t* lpRuns = cell.anRun.data();
    const uint32_t* lpRun = lpRuns + *lpRowStart;
    for (int dy = m.rc.top; dy < m.rc.bottom; ++dy, lpSrcRow += nSrcPitch, lpDstRow += nDstPitch)
    {
        const uint32_t* lpEnd = lpRuns + *++lpRowStart;
        for (; lpRun < lpEnd; ++lpRun)
        {
            int a = static_cast<int>(*lpRun >> 16);
            int b = a + static_cast<int>(*lpRun & 0xFFFFu);
            if (bCut)
            {
                a = std::max(a, nSrcX0);
                b = std::min(b, nSrcX1);
                if (a >= b)
                {
                    continue;
                }
            }
            CopyRun(lpDstRow + a, lpSrcRow + a, b - a);
        }
    }
}

// The sheet's runs, row by row.
void CopySheetRuns(const CDIB32::CRuns& runs, const COneToOne& m)
{
    const int nSrcX0 = m.nSrcX0;
    const int nSrcX1 = nSrcX0 + m.rc.Width();
    for (int dy = m.rc.top; dy < m.rc.bottom; ++dy)
    {
        const int sy = m.nSrcY0 + (dy - m.rc.top);
        const uint32_t* lpSrcRow = m.lpSrcPixels + static_cast<size_t>(sy) * m.nSrcPitch;
        uint32_t* lpDstRow = m.lpDst + static_cast<size_t>(dy) * m.nDstPitch + m.rc.left - nSrcX0;
        // Runs are in order along the row: skip to the first that ends past the left edge
        // (a sheet row holds the runs of every cell beside this one), stop at the right edge.
        const uint32_t* lpRun = runs.anRun.data() + runs.anRowStart[static_cast<size_t>(sy)];
        const uint32_t* lpEnd = runs.anRun.data() + runs.anRowStart[static_cast<size_t>(sy) + 1];
        lpRun = std::partition_point(
            lpRun, lpEnd,
            [nSrcX0](uint32_t r) { return static_cast<int>((r >> 16) + (r & 0xFFFFu)) <= nSrcX0; });
        for (; lpRun < lpEnd; ++lpRun)
        {
            int a = static_cast<int>(*lpRun >> 16);
            if (a >= nSrcX1)
            {
                break;
            }
            int b = a + static_cast<int>(*lpRun & 0xFFFFu);
            a = a > nSrcX0 ? a : nSrcX0;
            b = b < nSrcX1 ? b : nSrcX1;
            CopyRun(lpDstRow + a, lpSrcRow + a, b - a);
        }
    }
}
} // namespace

CRect CDIB32::DrawBlt(const CDIB32& src, int x, int y, const CRect* lpSrcRect,
                      const CSize* lpDstSize, const CRect* lpClip)
{
    if (!IsOneToOne(src, lpSrcRect, lpDstSize))
    {
        CBltMapping map;
        if (!map.Prepare(*this, src, x, y, lpSrcRect, lpDstSize, lpClip))
        {
            return CRect{};
        }
        map.ForEachScaledKeyed(*this, src, [](uint32_t& d, uint32_t s) { d = s; });
        return map.GetDstRect();
    }
    CRect rc;
    int nSrcX0 = 0, nSrcY0 = 0;
    if (!CBltMapping::ClipOneToOne(*this, src, x, y, lpSrcRect, lpClip, rc, nSrcX0, nSrcY0))
    {
        return CRect{};
    }
    // One to one: copy the source's runs of non-key pixels that fall inside the mapping.
    const CRuns& runs = src.GetRuns();
    const COneToOne m{.lpSrcPixels = src.GetPtr(),
                      .nSrcPitch = static_cast<size_t>(src.GetWidth()),
                      .lpDst = GetDrawPtr(),
                      .nDstPitch = static_cast<size_t>(m_nWidth),
                      .rc = rc,
                      .nSrcX0 = nSrcX0,
                      .nSrcY0 = nSrcY0};
    const CRect rcCell = lpSrcRect ? Intersect(*lpSrcRect, src.GetRect()) : src.GetRect();
    if (const CRuns::CCell* lpCell = runs.FindCell(rcCell))
    {
        CopyCellRuns(*lpCell, rcCell, m);
    }
    else
    {
        CopySheetRuns(runs, m);
    }
    return rc;
}
