// The blitters that work per channel: the blend and the subtraction.
#include "platform/surface/CDIB32.h"

#include "platform/surface/CBltMapping.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Blends a source picture into the surface or darkens a rectangle of it, working on 8-bit
// channels. The public calls do the checks on their pointers and pass the pixel work to a private
// Draw method, then note the finished call in the log, if one is attached, with the rectangle it
// covered. With SSE2 a row goes four pixels at a time and the scalar loop finishes what is left
// over; without it the scalar loop does the whole row.
uint32_t Ch(uint32_t dw, int nShift)
{
    return (dw >> nShift) & 0xFFu;
}
} // namespace

// Returns 1 only for a null source; a blend clipped away entirely still returns 0, and is not
// logged.
int CDIB32::BlendBlt(const CDIB32* lpSrc, int x, int y, uint32_t dwDstRate, uint32_t dwSrcRate,
                     const CRect* lpSrcRect, const CSize* lpDstSize, const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    // Declared here so that the copy made when the surface is drawn onto itself outlives the
    // drawing. The log is given the caller's lpSrc, not this temporary.
    std::optional<CDIB32> self;
    const CRect rc = DrawBlendBlt(ReadFrom(*lpSrc, self), x, y, dwDstRate, dwSrcRate, lpSrcRect,
                                  lpDstSize, lpClip);
    if (m_lpLog && !rc.IsEmpty())
    {
        m_lpLog->Note(CFrameLog::CCall{
            CFrameLog::CBlendBlt{CFrameLog::Place(*lpSrc, x, y, lpSrcRect, lpDstSize, lpClip),
                                 dwDstRate, dwSrcRate},
            rc});
    }
    return 0;
}

// Returns the clipped destination rectangle even if every source pixel in it was the colour key,
// so the result bounds the change rather than proving one.
CRect CDIB32::DrawBlendBlt(const CDIB32& src, int x, int y, uint32_t dwDstRate, uint32_t dwSrcRate,
                           const CRect* lpSrcRect, const CSize* lpDstSize, const CRect* lpClip)
{
    const CDIB32* lpSrc = &src;
    CBltMapping map;
    if (!map.Prepare(*this, *lpSrc, x, y, lpSrcRect, lpDstSize, lpClip))
    {
        return CRect{};
    }
    const uint32_t adr[3] = {Ch(dwDstRate, 16), Ch(dwDstRate, 8), Ch(dwDstRate, 0)};
    const uint32_t asr[3] = {Ch(dwSrcRate, 16), Ch(dwSrcRate, 8), Ch(dwSrcRate, 0)};
    // Each product is truncated before the sum. With d 200 at rate 128 and s 255 at rate 255, the
    // terms are 100 and 254, and 354 is capped to 255. A rate tops out at 255, so even the highest
    // one darkens slightly: 255 becomes 254.
    auto Blend = [&](uint32_t& d, uint32_t s)
    {
        uint32_t dwOut = 0;
        for (int i = 0; i < 3; ++i)
        {
            int nShift = 16 - 8 * i;
            uint32_t c = Ch(d, nShift) * adr[i] / 256 + Ch(s, nShift) * asr[i] / 256;
            dwOut |= std::min(c, 255u) << nShift;
        }
        d = dwOut;
    };
    if (map.IsScaled())
    {
        map.ForEachScaledKeyed(*this, *lpSrc, Blend);
        return map.GetDstRect();
    }
    const CRect& rc = map.GetDstRect();
    const uint32_t dwKey = lpSrc->GetColorKey();
    // GetDrawPtr rather than GetPtr, which would also make the log lose track although BlendBlt
    // notes this call itself.
    uint32_t* lpDst = GetDrawPtr();
    for (int dy = rc.top; dy < rc.bottom; ++dy)
    {
        const uint32_t* ps =
            lpSrc->GetPtr() +
            static_cast<size_t>(map.GetSrcY(dy)) * static_cast<size_t>(lpSrc->GetWidth()) +
            map.GetSrcX();
        uint32_t* pd = lpDst + static_cast<size_t>(dy) * static_cast<size_t>(m_nWidth) + rc.left;
        int n = rc.Width(), i = 0;
#if defined(__SSE2__)
        // Four pixels at a time: 16-bit products shifted by 8 are the truncated quotients,
        // and packing with unsigned saturation is the cap at 255.
        const __m128i zero = _mm_setzero_si128();
        // The rate's bytes are widened to 16 bits to line up with the unpacked pixels. The mask
        // zeroes the fourth lane, so the top byte contributes nothing.
        const __m128i dr =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(dwDstRate & 0xFFFFFFu)), zero);
        const __m128i sr =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(dwSrcRate & 0xFFFFFFu)), zero);
        const __m128i key = _mm_set1_epi32(static_cast<int>(dwKey));
        for (; i + 4 <= n; i += 4)
        {
            const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps + i));
            const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pd + i));
            // Nothing overflows: 255 * 255 is 65025, which fits an unsigned 16-bit lane, and two
            // shifted products add up to at most 508, which the signed input of the pack can hold.
            const __m128i lo =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d4, zero), dr), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s4, zero), sr), 8));
            const __m128i hi =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d4, zero), dr), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s4, zero), sr), 8));
            const __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0xFFFFFF));
            // All ones in the lanes where the source equals the key over all 32 bits; those keep
            // the old destination pixel, the others take the blend.
            const __m128i keep = _mm_cmpeq_epi32(s4, key);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pd + i),
                             _mm_or_si128(_mm_and_si128(keep, d4), _mm_andnot_si128(keep, out)));
        }
#endif
        for (; i < n; ++i)
        {
            if (ps[i] != dwKey)
            {
                Blend(pd[i], ps[i]);
            }
        }
    }
    return rc;
}

// A null lpRect means the whole surface. An empty intersection returns before Touch, so the run
// cache and version survive a call that changes nothing.
int CDIB32::SubColor(uint32_t dwColor, const CRect* lpRect)
{
    const CRect rc = lpRect ? Intersect(*lpRect, GetRect()) : GetRect();
    if (rc.IsEmpty())
    {
        return 0;
    }
    DrawSubColor(dwColor, rc);
    if (m_lpLog)
    {
        m_lpLog->Note(CFrameLog::CCall{CFrameLog::CSubColor{dwColor}, rc});
    }
    return 0;
}

// Does no clipping of its own: rcArea must already lie inside the surface, as SubColor ensures.
void CDIB32::DrawSubColor(uint32_t dwColor, const CRect& rcArea)
{
    // A copy: the pixels are unsigned ints, which may alias the rectangle's ints, so a
    // reference would be read again after every store.
    const CRect rc = rcArea;
    Touch();
    const uint32_t r = Ch(dwColor, 16), g = Ch(dwColor, 8), b = Ch(dwColor, 0);
    // Whole rows are one span (the fade darkens the whole frame).
    const bool bRows = rc.left == 0 && rc.right == m_nWidth;
    // For whole rows the outer loop runs once and x crosses row ends, which works because rows are
    // packed. On a surface 640 wide, rows 10 to 20 start at pixel 6400 and x runs from 0 to 6400.
    const int nRowFrom = bRows ? 0 : rc.top, nRowTo = bRows ? 1 : rc.bottom;
    const int nRight = bRows ? m_nWidth * rc.Height() : rc.right;
    for (int y = nRowFrom; y < nRowTo; ++y)
    {
        uint32_t* p =
            Pixels() + static_cast<size_t>(bRows ? rc.top : y) * static_cast<size_t>(m_nWidth);
        int x = rc.left;
#if defined(__SSE2__)
        // A saturating byte subtract is exactly the per-channel clamp at 0.
        const __m128i sub = _mm_set1_epi32(static_cast<int>(dwColor & 0xFFFFFFu));
        for (; x + 4 <= nRight; x += 4)
        {
            auto* q = reinterpret_cast<__m128i*>(p + x);
            _mm_storeu_si128(q, _mm_subs_epu8(_mm_loadu_si128(q), sub));
        }
#endif
        for (; x < nRight; ++x)
        {
            uint32_t d = p[x];
            uint32_t nr = Ch(d, 16), ng = Ch(d, 8), nb = Ch(d, 0);
            // Compared before subtracting because the values are unsigned: 16 - 32 would wrap to a
            // huge number instead of stopping at 0.
            nr = nr > r ? nr - r : 0;
            ng = ng > g ? ng - g : 0;
            nb = nb > b ? nb - b : 0;
            p[x] = (nr << 16) | (ng << 8) | nb;
        }
    }
}
