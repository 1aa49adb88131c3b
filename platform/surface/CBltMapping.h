#pragma once

#include "platform/surface/CDIB32.h"

#include <cstdint>
#include <vector>

// The one clipping rule of every rectangle blitter: the source rectangle is cut to the source,
// the destination rectangle to the destination and the clip rectangle, and each destination
// pixel maps back to one source pixel (point sampling when scaled).
class CBltMapping
{
  public:
    CBltMapping() = default;
    CBltMapping(const CBltMapping&) = delete; // the maps point into the object itself
    CBltMapping& operator=(const CBltMapping&) = delete;

    // Returns false when nothing is to be drawn.
    bool Prepare(const CDIB32& dst, const CDIB32& src, int x, int y, const CRect* lpSrcRect,
                 const CSize* lpDstSize, const CRect* lpClip);

    // For a scaled mapping: calls fn(destination pixel, source pixel) for every mapped pixel
    // that is not the key. (One-to-one mappings are copied row by row by their callers.)
    template <class F> void ForEachScaledKeyed(CDIB32& dst, const CDIB32& src, F fn) const
    {
        const uint32_t dwKey = src.GetColorKey();
        const size_t nDstPitch = static_cast<size_t>(dst.GetWidth());
        const size_t nSrcPitch = static_cast<size_t>(src.GetWidth());
        uint32_t* lpPixels = dst.GetDrawPtr();
        // Locals, not members: the pixels are unsigned ints, which may alias the members'
        // ints, so members would be read again after every store.
        const CRect rc = m_rcDst;
        const int* lpSrcX = m_anSrcX.lp;
        const uint32_t* lpSrcPixels = src.GetPtr();
        for (int dy = rc.top; dy < rc.bottom; ++dy)
        {
            uint32_t* lpDst = lpPixels + static_cast<size_t>(dy) * nDstPitch + rc.left;
            const uint32_t* lpSrcRow = lpSrcPixels + static_cast<size_t>(GetSrcY(dy)) * nSrcPitch;
            const int nWidth = rc.Width();
            for (int i = 0; i < nWidth; ++i)
            {
                const uint32_t dwSrc = lpSrcRow[lpSrcX[i]];
                if (dwSrc != dwKey)
                {
                    fn(lpDst[i], dwSrc);
                }
            }
        }
    }

    // The one-to-one case alone, without the maps: the destination rectangle and the source
    // pixel of its top-left corner.
    static bool ClipOneToOne(const CDIB32& dst, const CDIB32& src, int x, int y,
                             const CRect* lpSrcRect, const CRect* lpClip, CRect& rcDst, int& nSrcX0,
                             int& nSrcY0);

    bool IsScaled() const { return m_bScaled; }
    const CRect& GetDstRect() const { return m_rcDst; }
    int GetSrcX() const { return m_nSrcX0; }
    int GetSrcY(int dy) const
    {
        return m_bScaled ? m_anSrcY[static_cast<size_t>(dy - m_rcDst.top)]
                         : m_nSrcY0 + (dy - m_rcDst.top);
    }

  private:
    CRect m_rcDst;
    bool m_bScaled = false;
    int m_nSrcX0 = 0;
    int m_nSrcY0 = 0;
    // Scaled blits map columns and rows through these: on the stack up to 1024 entries (every
    // blit of the game), on the heap beyond.
    struct CMap
    {
        int anSmall[1024];
        std::vector<int> anLarge;
        int* lp = anSmall;
        size_t n = 0;
        void Clear(size_t nMax)
        {
            n = 0;
            if (nMax > 1024)
            {
                anLarge.resize(nMax);
                lp = anLarge.data();
            }
        }
        void Push(int v) { lp[n++] = v; }
        int operator[](size_t i) const { return lp[i]; }
        bool Empty() const { return n == 0; }
    };
    CMap m_anSrcX;
    CMap m_anSrcY;
    // One axis of a scaled blit: destination cells nFrom..nTo of a placement at nOrigin,
    // nDstLen long, from nSrcLen source cells at nSrcStart of a source nSrcLimit long.
    struct CAxis
    {
        int64_t nFrom, nTo, nOrigin, nSrcStart, nSrcLen, nDstLen, nSrcLimit;
    };
    // Each destination cell's source cell, without those that fall outside the source (a
    // source rectangle may reach beyond it); [nFirst, nLast) the cells kept.
    static void MapAxis(const CAxis& axis, CMap& anOut, int64_t& nFirst, int64_t& nLast);
};
