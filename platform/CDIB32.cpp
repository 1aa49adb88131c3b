/*
 * Holds a picture of 32-bit pixels, loads it from bitmaps and draws on it: fills, colour-keyed
 * copies, blends, fades, rotations and bursts. The public draw calls clip or check their
 * arguments, let a helper write the pixels, and then, if a log is attached, note the call with the
 * rectangle it may have changed; GetChanged reports from that log. Copies read the source through
 * cached runs of non-key pixels, which GetRuns and FindCell build on demand and Touch drops, so
 * Touch must accompany a change of pixels. The pixels live in the object's own vector or in memory
 * lent through UseMemory.
 */
#include "CDIB32.h"

#include "CBltMapping.h"
#include "CBmpDecoder.h"
#include "CFile.h"
#include "CFileLocator.h"
#include "CRandom.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr size_t kMaxBmpFile = size_t{256} << 20;

uint32_t Ch(uint32_t dw, int nShift)
{
    return (dw >> nShift) & 0xFFu;
}

} // namespace

// The vector keeps its size even while UseMemory has the pixels elsewhere, so it gives the count
// while GetPtr gives the place. The run cache is not copied; GetRuns builds it again when needed.
CDIB32::CDIB32(const CDIB32& other)
    : m_nWidth(other.m_nWidth), m_nHeight(other.m_nHeight),
      m_adwPixel(other.GetPtr(), other.GetPtr() + other.m_adwPixel.size()),
      m_dwColorKey(other.m_dwColorKey), m_strError(other.m_strError)
{
}

CDIB32& CDIB32::operator=(const CDIB32& other)
{
    // Assigning an object to itself must do nothing: clearing m_lpOutside would lose pixels kept
    // there, and vector::assign may not read from its own elements.
    if (this != &other)
    {
        LoseLog();
        m_lpOutside = nullptr;
        m_nWidth = other.m_nWidth;
        m_nHeight = other.m_nHeight;
        m_adwPixel.assign(other.GetPtr(), other.GetPtr() + other.m_adwPixel.size());
        m_dwColorKey = other.m_dwColorKey;
        m_strError = other.m_strError;
        Touch();
    }
    return *this;
}

CDIB32::~CDIB32() = default;

uint64_t CDIB32::NextVersion()
{
    // The first number handed out is 1, so it cannot be mistaken for the 0 that Touch stores.
    // Relaxed order is enough because callers need distinct numbers, not an order between other
    // memory accesses.
    static std::atomic<uint64_t> s_nVersion{0};
    return s_nVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CDIB32::Touch()
{
    // The runs and the cells cut from them describe the old pixels, so a blit that used them after
    // a change would copy the wrong spans.
    m_lpRuns.reset();
    m_nVersion = 0;
}

// Lists the non-key pixels of each row as runs, start in the high 16 bits and length in the low.
// With key 0 the row 0 0 5 5 5 0 7 gives 0x00020003 and 0x00060001. The result is kept until Touch
// drops it or the colour key differs from the one it was built with, so a reference to it must not
// be held across either.
const CDIB32::CRuns& CDIB32::GetRuns() const
{
    if (m_lpRuns && m_lpRuns->dwKey == m_dwColorKey)
    {
        return *m_lpRuns;
    }
    auto lpRuns = std::make_unique<CRuns>();
    lpRuns->dwKey = m_dwColorKey;
    lpRuns->anRowStart.reserve(static_cast<size_t>(m_nHeight) + 1);
    for (int y = 0; y < m_nHeight; ++y)
    {
        lpRuns->anRowStart.push_back(static_cast<uint32_t>(lpRuns->anRun.size()));
        const uint32_t* p = Pixels() + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth);
        for (int x = 0; x < m_nWidth;)
        {
            if (p[x] == m_dwColorKey)
            {
                ++x;
                continue;
            }
            int nStart = x;
            // Runs are at most 65535 long so that start and length fit one word.
            while (x < m_nWidth && p[x] != m_dwColorKey && x - nStart < 65535)
            {
                ++x;
            }
            lpRuns->anRun.push_back((static_cast<uint32_t>(nStart) << 16) |
                                    static_cast<uint32_t>(x - nStart));
        }
    }
    // One entry beyond the last row, so that the runs of row y end at anRowStart[y + 1] for the
    // last row too.
    lpRuns->anRowStart.push_back(static_cast<uint32_t>(lpRuns->anRun.size()));
    m_lpRuns = std::move(lpRuns);
    return *m_lpRuns;
}

// Returns the runs that fall inside rc, cutting and keeping them the first time rc is asked for,
// or null when the table is full or rc is empty. The starts stay in picture coordinates, not
// relative to rc. The rectangle must lie inside the picture, since its rows index anRowStart
// directly.
const CDIB32::CRuns::CCell* CDIB32::CRuns::FindCell(const CRect& rc) const
{
    for (const CCell& cell : aCell)
    {
        if (cell.rc == rc)
        {
            return &cell;
        }
    }
    // A sheet has a few dozen cells; a source blitted from ever new rectangles is cut per
    // blit instead of growing this without end.
    if (aCell.size() >= 64 || rc.IsEmpty())
    {
        return nullptr;
    }
    CCell cell;
    cell.rc = rc;
    cell.anRowStart.reserve(static_cast<size_t>(rc.Height()) + 1);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        cell.anRowStart.push_back(static_cast<uint32_t>(cell.anRun.size()));
        const uint32_t* lpRun = anRun.data() + anRowStart[static_cast<size_t>(y)];
        const uint32_t* lpEnd = anRun.data() + anRowStart[static_cast<size_t>(y) + 1];
        for (; lpRun < lpEnd; ++lpRun)
        {
            // A run covering 10 to 30, cut to a cell from 16 to 32, becomes start 16 and length
            // 14. Runs wholly beside the cell give a >= b and are dropped.
            const int a = std::max(static_cast<int>(*lpRun >> 16), rc.left);
            const int b = std::min(static_cast<int>((*lpRun >> 16) + (*lpRun & 0xFFFFu)), rc.right);
            if (a < b)
            {
                cell.anRun.push_back((static_cast<uint32_t>(a) << 16) |
                                     static_cast<uint32_t>(b - a));
            }
        }
    }
    cell.anRowStart.push_back(static_cast<uint32_t>(cell.anRun.size()));
    // The sheet is const to its users; the cell table is a cache of it, like the runs.
    auto& aMutable = const_cast<std::vector<CCell>&>(aCell);
    // Adding a cell can move the others in memory, so a pointer returned earlier holds only until
    // the next new cell is cut.
    aMutable.push_back(std::move(cell));
    return &aMutable.back();
}

// Returns 0 with a surface of zeros, or 1 if a side is outside 1 to 16384, in which case size and
// pixels stay as they were. The limit also keeps run starts within the 16 bits GetRuns gives them.
// The colour key is not changed.
int CDIB32::CreateSurface(int nWidth, int nHeight)
{
    Touch();
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 16384 || nHeight > 16384)
    {
        return 1;
    }
    // Done after the size check, so that a refused size does not cost the surface its log.
    LoseLog();
    m_lpOutside = nullptr;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_adwPixel.assign(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0);
    return 0;
}

// Moves the pixels into lpMemory, or back into the vector when it is null. The caller's block must
// hold width times height pixels and stay alive until the pixels are moved out or replaced; its
// size is not checked here. The runs remain valid, as they hold positions and not addresses.
void CDIB32::UseMemory(uint32_t* lpMemory)
{
    if (lpMemory == m_lpOutside)
    {
        return;
    }
    const size_t nBytes = m_adwPixel.size() * sizeof(uint32_t);
    if (lpMemory)
    {
        std::memcpy(lpMemory, Pixels(), nBytes);
    }
    else
    {
        // Null with no outside memory in use has already returned above, so m_lpOutside is a real
        // block here.
        std::memcpy(m_adwPixel.data(), m_lpOutside, nBytes);
    }
    // Set after the copy, because until then the old value tells where the pixels are.
    m_lpOutside = lpMemory;
}

// Replaces the picture in one step, once decoding has succeeded. The vector must hold nWidth times
// nHeight pixels and at least one, since the top left pixel becomes the colour key.
void CDIB32::TakePicture(int nWidth, int nHeight, std::vector<uint32_t>&& adwPixel)
{
    LoseLog();
    Touch();
    m_lpOutside = nullptr;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_adwPixel = std::move(adwPixel);
    m_dwColorKey = m_adwPixel[0];
    m_strError.clear();
}

int CDIB32::LoadFromMemory(const uint8_t* lpData, size_t nSize)
{
    int nWidth = 0, nHeight = 0;
    // Decoding goes into locals, so a bitmap that fails to decode leaves the present picture and
    // its key untouched and sets only m_strError.
    std::vector<uint32_t> adw;
    if (!CBmpDecoder::Decode(lpData, nSize, nWidth, nHeight, adw, m_strError))
    {
        return 1;
    }
    TakePicture(nWidth, nHeight, std::move(adw));
    return 0;
}

// Tries the candidate paths in order and loads the first that exists. Returns 0, or 1 with
// m_strError naming either the file that could not be used or, when none exists, all the places
// tried. On failure the old picture stays.
int CDIB32::Load(const std::string& strPath)
{
    std::string strTried;
    for (const auto& strCandidate : CFileLocator::Candidates(strPath))
    {
        // Only a picture that is not there at all is looked for further: one that is there
        // but unreadable must be named, not silently replaced by another copy.
        CFile file;
        std::string strWhy;
        switch (file.Open(strCandidate, kMaxBmpFile, strWhy))
        {
        case CFile::EOpen::Missing:
            strTried += "\n  " + strCandidate + ": not found";
            // Goes on with the next path of the for loop, whereas the break below leaves only the
            // switch and carries on to load the opened file.
            continue;
        case CFile::EOpen::Failed:
            m_strError = strCandidate + ": " + strWhy;
            return 1;
        case CFile::EOpen::Opened:
            break;
        }
        if (LoadFromFile(file, strWhy) != 0)
        {
            m_strError = strCandidate + ": " + strWhy;
            return 1;
        }
        return 0;
    }
    m_strError = "cannot read \"" + strPath + "\"; looked in:" + strTried;
    return 1;
}

// Reads in two steps: first the head, from which Plan works out where the pixels are and how many
// bytes they take, then just those bytes. The pixel buffer is therefore allocated only after Plan
// has accepted the header against the true file size.
int CDIB32::LoadFromFile(const CFile& file, std::string& strError)
{
    // A file shorter than kHeadBytes is read whole rather than asked for bytes beyond its end;
    // Plan then judges whether that is enough.
    std::vector<uint8_t> abHead(
        static_cast<size_t>(std::min<uint64_t>(file.GetSize(), CBmpDecoder::kHeadBytes)));
    CBmpDecoder::CLayout layout;
    if (!file.ReadAt(0, abHead.data(), abHead.size(), strError) ||
        !CBmpDecoder::Plan(abHead.data(), abHead.size(), file.GetSize(), layout, strError))
    {
        return 1;
    }
    std::vector<uint8_t> abPixel(static_cast<size_t>(layout.nPixelBytes));
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> adw;
    if (!file.ReadAt(layout.nPixelOffset, abPixel.data(), abPixel.size(), strError) ||
        !CBmpDecoder::Decode(abHead.data(), abHead.size(), file.GetSize(), abPixel.data(),
                             abPixel.size(), nWidth, nHeight, adw, strError))
    {
        return 1;
    }
    TakePicture(nWidth, nHeight, std::move(adw));
    return 0;
}

// Writes the pixels and nothing more: the area must already be clipped to the surface, and the
// caller sees to Touch and the log, as Clear does.
void CDIB32::Fill(const CRect& rcArea, uint32_t dwColor)
{
    const CRect rc = rcArea; // a copy, as in DrawSubColor
    // The test for an empty area keeps a height that is not positive from turning into a huge
    // count once cast to size_t.
    if (rc.left == 0 && rc.right == m_nWidth && !rc.IsEmpty())
    {
        // Whole rows are one block: black is a plain memset.
        uint32_t* p = Pixels() + static_cast<size_t>(rc.top) * static_cast<size_t>(m_nWidth);
        const size_t n = static_cast<size_t>(rc.Height()) * static_cast<size_t>(m_nWidth);
        if (dwColor == 0)
        {
            std::memset(p, 0, n * sizeof(uint32_t));
        }
        else
        {
            std::fill_n(p, n, dwColor);
        }
        return;
    }
    const size_t nPitch = static_cast<size_t>(m_nWidth);
    uint32_t* p = Pixels() + static_cast<size_t>(rc.top) * nPitch;
    for (int y = rc.top; y < rc.bottom; ++y, p += nPitch)
    {
        int x = rc.left;
#if defined(__SSE2__)
        const __m128i c4 = _mm_set1_epi32(static_cast<int>(dwColor));
        // Unaligned stores let a span begin at any pixel. From 3 to 12 this writes 3 to 6 and 7 to
        // 10, and the loop below writes 11.
        for (; x + 4 <= rc.right; x += 4)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), c4);
        }
#endif
        for (; x < rc.right; ++x)
        {
            p[x] = dwColor;
        }
    }
}

// Sets the pixels of the rectangle, or of the whole surface when lpRect is null, without regard to
// the colour key. An area that is empty after clipping leaves cache and log alone.
void CDIB32::Clear(uint32_t dwColor, const CRect* lpRect)
{
    const CRect rc = lpRect ? Intersect(*lpRect, GetRect()) : GetRect();
    if (rc.IsEmpty())
    {
        return;
    }
    Touch();
    Fill(rc, dwColor);
    if (m_lpLog)
    {
        m_lpLog->Note(CFrameLog::CCall{CFrameLog::CClear{dwColor}, rc});
    }
}

namespace
{
template <class T> std::optional<T> Given(const T* lp)
{
    // The value itself is stored, not the pointer, because the log entry outlives the call and the
    // caller's rectangle may not.
    return lp ? std::optional<T>(*lp) : std::nullopt;
}

CFrameLog::CPlace Place(const CDIB32& src, int x, int y, const CRect* lpSrcRect,
                        const CSize* lpDstSize, const CRect* lpClip)
{
    // Keeps the arguments as the caller gave them, unclipped; the clipped rectangle is noted
    // beside them in the CCall.
    return CFrameLog::CPlace{CFrameLog::Source(src), x, y, Given(lpSrcRect), Given(lpDstSize),
                             Given(lpClip)};
}
} // namespace

bool CDIB32::IsOneToOne(const CDIB32& src, const CRect* lpSrcRect, const CSize* lpDstSize)
{
    // The size is compared with the source rectangle before any clipping: a 32 x 32 rectangle
    // drawn at 32 x 32 is one to one even if half of it falls outside.
    const CRect rcWhole = lpSrcRect ? *lpSrcRect : src.GetRect();
    return !lpDstSize || (lpDstSize->cx == rcWhole.Width() && lpDstSize->cy == rcWhole.Height());
}

// Copies the source without its key-coloured pixels. Returns 1 only for a null source; a blit that
// is clipped away entirely still returns 0, and is not logged.
int CDIB32::Blt(const CDIB32* lpSrc, int x, int y, const CRect* lpSrcRect, const CSize* lpDstSize,
                const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    const CRect rc = DrawBlt(*lpSrc, x, y, lpSrcRect, lpDstSize, lpClip);
    if (m_lpLog && !rc.IsEmpty())
    {
        m_lpLog->Note(CFrameLog::CCall{
            CFrameLog::CBlt{Place(*lpSrc, x, y, lpSrcRect, lpDstSize, lpClip)}, rc});
    }
    return 0;
}

// Draws by one of three ways: scaled blits go pixel by pixel through CBltMapping, one to one blits
// copy the ready runs of a cell, and failing a cell they search the runs of the whole row. Returns
// the destination bounds, empty if nothing lands on the surface.
CRect CDIB32::DrawBlt(const CDIB32& src, int x, int y, const CRect* lpSrcRect,
                      const CSize* lpDstSize, const CRect* lpClip)
{
    const CDIB32* lpSrc = &src;
    if (!IsOneToOne(*lpSrc, lpSrcRect, lpDstSize))
    {
        CBltMapping map;
        if (!map.Prepare(*this, *lpSrc, x, y, lpSrcRect, lpDstSize, lpClip))
        {
            return CRect{};
        }
        map.ForEachScaledKeyed(*this, *lpSrc, [](uint32_t& d, uint32_t s) { d = s; });
        return map.GetDstRect();
    }
    CRect rc;
    int nSrcX0 = 0, nSrcY0 = 0;
    if (!CBltMapping::ClipOneToOne(*this, *lpSrc, x, y, lpSrcRect, lpClip, rc, nSrcX0, nSrcY0))
    {
        return CRect{};
    }
    // One to one: copy the source's runs of non-key pixels that fall inside the mapping.
    const CRuns& runs = lpSrc->GetRuns();
    const int nSrcX1 = nSrcX0 + rc.Width();
    uint32_t* lpDst = GetDrawPtr();
    const uint32_t* lpSrcPixels = lpSrc->GetPtr();
    auto CopyRun = [](uint32_t* lpTo, const uint32_t* lpFrom, int n)
    {
        // Short runs (a twinkling star's arms) cost less copied in place than through a
        // call; long ones (sprites) go to memcpy.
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
    };
    // The cell is looked up by the source rectangle before cutting at the destination, so a sprite
    // sliding off the screen keeps using one cell instead of making a new one at each position.
    const CRect rcCell = lpSrcRect ? Intersect(*lpSrcRect, lpSrc->GetRect()) : lpSrc->GetRect();
    if (const CRuns::CCell* lpCell = runs.FindCell(rcCell))
    {
        // The cell's own runs: no search, and no cutting unless the blit is cut at a side.
        const bool bCut = nSrcX0 > rcCell.left || nSrcX1 < rcCell.right;
        const size_t nSrcPitch = static_cast<size_t>(lpSrc->GetWidth());
        const size_t nDstPitch = static_cast<size_t>(m_nWidth);
        const int nSy0 = nSrcY0;
        const uint32_t* lpSrcRow = lpSrcPixels + static_cast<size_t>(nSy0) * nSrcPitch;
        // Shifted so that a source x can index both rows. With rc.left 100 and nSrcX0 40, the
        // source pixel 45 lands at 105.
        uint32_t* lpDstRow = lpDst + static_cast<size_t>(rc.top) * nDstPitch + rc.left - nSrcX0;
        // The cell's rows follow one another in its table: one pointer walks them all.
        const uint32_t* lpRowStart = lpCell->anRowStart.data() + (nSy0 - rcCell.top);
        const uint32_t* lpRuns = lpCell->anRun.data();
        const uint32_t* lpRun = lpRuns + *lpRowStart;
        for (int dy = rc.top; dy < rc.bottom; ++dy, lpSrcRow += nSrcPitch, lpDstRow += nDstPitch)
        {
            const uint32_t* lpEnd = lpRuns + *++lpRowStart;
            // The loop leaves lpRun at lpEnd, where the next row's runs begin, so it must not be
            // reset or left early.
            for (; lpRun < lpEnd; ++lpRun)
            {
                int a = static_cast<int>(*lpRun >> 16);
                int b = a + static_cast<int>(*lpRun & 0xFFFFu);
                // Cutting at top or bottom is already settled by the range of rows; only the sides
                // need work here. A run from 32 to 64 with nSrcX0 37 is copied from 37 on.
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
        return rc;
    }
    // Reached when FindCell has no room for another cell. The result is the same as above, only
    // found by searching and cutting in every row.
    for (int dy = rc.top; dy < rc.bottom; ++dy)
    {
        const int sy = nSrcY0 + (dy - rc.top);
        const uint32_t* lpSrcRow =
            lpSrcPixels + static_cast<size_t>(sy) * static_cast<size_t>(lpSrc->GetWidth());
        uint32_t* lpDstRow =
            lpDst + static_cast<size_t>(dy) * static_cast<size_t>(m_nWidth) + rc.left - nSrcX0;
        // Runs are in order along the row: skip to the first that ends past the left edge
        // (a sheet row holds the runs of every cell beside this one), stop at the right edge.
        const uint32_t* lpRun = runs.anRun.data() + runs.anRowStart[static_cast<size_t>(sy)];
        const uint32_t* lpEnd = runs.anRun.data() + runs.anRowStart[static_cast<size_t>(sy) + 1];
        // A binary search, possible because the ends of the runs rise along the row. With runs 0
        // to 10, 20 to 30 and 40 to 50 and nSrcX0 25, it stops at the second, which is then cut to
        // 25 to 30.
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
    return rc;
}

// Mixes source and destination, each weighted by its own rate per channel, packed like a colour.
// The return value and the logging follow Blt.
int CDIB32::BlendBlt(const CDIB32* lpSrc, int x, int y, uint32_t dwDstRate, uint32_t dwSrcRate,
                     const CRect* lpSrcRect, const CSize* lpDstSize, const CRect* lpClip)
{
    if (!lpSrc)
    {
        return 1;
    }
    const CRect rc =
        DrawBlendBlt(*lpSrc, x, y, dwDstRate, dwSrcRate, lpSrcRect, lpDstSize, lpClip);
    if (m_lpLog && !rc.IsEmpty())
    {
        m_lpLog->Note(CFrameLog::CCall{
            CFrameLog::CBlendBlt{Place(*lpSrc, x, y, lpSrcRect, lpDstSize, lpClip), dwDstRate,
                                 dwSrcRate},
            rc});
    }
    return 0;
}

CRect CDIB32::DrawBlendBlt(const CDIB32& src, int x, int y, uint32_t dwDstRate,
                           uint32_t dwSrcRate, const CRect* lpSrcRect, const CSize* lpDstSize,
                           const CRect* lpClip)
{
    const CDIB32* lpSrc = &src;
    CBltMapping map;
    if (!map.Prepare(*this, *lpSrc, x, y, lpSrcRect, lpDstSize, lpClip))
    {
        return CRect{};
    }
    const uint32_t adr[3] = {Ch(dwDstRate, 16), Ch(dwDstRate, 8), Ch(dwDstRate, 0)};
    const uint32_t asr[3] = {Ch(dwSrcRate, 16), Ch(dwSrcRate, 8), Ch(dwSrcRate, 0)};
    // Each product is divided by 256 and truncated before the two are added, and the sum is
    // capped. Destination 200 at rate 128 gives 100, source 220 at rate 192 gives 165, and 265
    // becomes 255. The vector code below must round in the same order, or pixels would differ with
    // their place in the row.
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
        // Widens the rate's bytes to 16 bits, twice over, to face two pixels at once. The top byte
        // is masked off, so that the unused byte of a pixel is multiplied by 0.
        const __m128i dr =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(dwDstRate & 0xFFFFFFu)), zero);
        const __m128i sr =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(dwSrcRate & 0xFFFFFFu)), zero);
        const __m128i key = _mm_set1_epi32(static_cast<int>(dwKey));
        for (; i + 4 <= n; i += 4)
        {
            const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps + i));
            const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pd + i));
            // The first two pixels, with the other two in hi. The largest product, 255 x 255 =
            // 65025, fits 16 unsigned bits, and two quotients add up to at most 508, well within
            // what the pack reads as positive.
            const __m128i lo =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d4, zero), dr), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s4, zero), sr), 8));
            const __m128i hi =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d4, zero), dr), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s4, zero), sr), 8));
            const __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0xFFFFFF));
            // All ones where the source equals the key in all 32 bits, as in the single pixel
            // loop; there the old destination is written back.
            const __m128i keep = _mm_cmpeq_epi32(s4, key);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pd + i),
                             _mm_or_si128(_mm_and_si128(keep, d4), _mm_andnot_si128(keep, out)));
        }
#endif
        // Finishes the last one to three pixels, or does the whole row where SSE2 is not built in.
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

// Darkens an area by subtracting dwColor channel by channel. It returns 0 in all cases, and an
// area that is empty after clipping is neither drawn nor logged.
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

void CDIB32::DrawSubColor(uint32_t dwColor, const CRect& rcArea)
{
    // A copy: the pixels are unsigned ints, which may alias the rectangle's ints, so a
    // reference would be read again after every store.
    const CRect rc = rcArea;
    Touch();
    const uint32_t r = Ch(dwColor, 16), g = Ch(dwColor, 8), b = Ch(dwColor, 0);
    // Whole rows are one span (the fade darkens the whole frame).
    const bool bRows = rc.left == 0 && rc.right == m_nWidth;
    // With whole rows the loop runs once and p starts at rc.top. On a surface 640 wide, rows 10 to
    // 20 become one span of 6400 pixels.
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
            // Each channel stops at 0 instead of borrowing from its neighbour: 0x102030 less
            // 0x202020 gives 0x000010.
            uint32_t d = p[x];
            uint32_t nr = Ch(d, 16), ng = Ch(d, 8), nb = Ch(d, 0);
            nr = nr > r ? nr - r : 0;
            ng = ng > g ? ng - g : 0;
            nb = nb > b ? nb - b : 0;
            p[x] = (nr << 16) | (ng << 8) | nb;
        }
    }
}

namespace
{
// T[i] = 65536 cos(i pi / 256), truncated toward zero.
const std::array<int32_t, 512>& CosTable()
{
    // The 512 entries are one full turn, so an index is wrapped with & 511; entry 128 is a quarter
    // turn and entry 256 half.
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
    // A right shift alone rounds down, so negative values are negated first: -98304, which is
    // -1.5, gives -2 just as 98304 gives 2.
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
    // Plain division truncates toward zero, which would give -3 for -7 / 2; this gives -((7 + 1) /
    // 2) = -4.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

namespace
{
// Where a turned and scaled rectangle lands: its parallelogram and its bounds within rcLimit.
struct CRotoPlan
{
    // (x0, y0) is where the source's top left corner lands, e1 the edge along its width and e2 the
    // edge along its height. det is their cross product, positive or negative with the sense in
    // which they turn.
    int64_t x0 = 0, y0 = 0, e1x = 0, e1y = 0, e2x = 0, e2y = 0, det = 0;
    // Bounds of the pixels to visit, with r and b exclusive.
    int64_t l = 0, t = 0, r = 0, b = 0;
};

// Works out the landing place without drawing. nAngle counts 512 to the full turn and nRate is a
// factor in 65536ths, so 98304 makes a width of 32 into 48. Returns false if the shape has no area
// or misses rcLimit.
bool PlanRotoZoom(const CRect& rcSrc, int x, int y, int nAngle, int nRate, int nAnchor,
                  const CRect& rcLimit, CRotoPlan& plan)
{
    const int64_t w = rcSrc.Width(), h = rcSrc.Height();
    const int64_t dw = RoundFixed(w * nRate), dh = RoundFixed(h * nRate);
    const int64_t nX = x, nY = y;
    int64_t px = nX, py = nY;
    // Chooses the point that stays fixed while turning: 1 is the top right corner of the scaled
    // rectangle, 2 the bottom left, 3 the bottom right, 4 the middle, and other values the top
    // left.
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
    // Negated as unsigned, so that no angle can overflow. u is the cosine of the negated angle and
    // v, read a quarter turn earlier, its sine. An nAngle of 128 gives u = 0 and v = -65536, which
    // takes a point 10 to the right of the pivot to 10 above it: a quarter turn anticlockwise.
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
    // Happens, for one, when the rate is so small that a side rounds to 0; DrawRotoZoomBlt divides
    // by a multiple of det.
    if (plan.det == 0)
    {
        return false;
    }
    // The bounds are those of the four corners, one added at right and bottom because those ends
    // are exclusive, and then cut to rcLimit.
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
    // Cut to the source before the plan is made, so size and pivot follow from the part that
    // exists, and the log notes that same part.
    const CRect rcSrc = lpSrcRect ? Intersect(*lpSrcRect, lpSrc->GetRect()) : lpSrc->GetRect();
    if (rcSrc.IsEmpty())
    {
        return 0;
    }
    const CRect rc = DrawRotoZoomBlt(*lpSrc, rcSrc, x, y, nAngle, nRate, nAnchor, lpClip);
    if (m_lpLog && !rc.IsEmpty())
    {
        m_lpLog->Note(CFrameLog::CCall{CFrameLog::CRotoZoomBlt{CFrameLog::Source(*lpSrc), rcSrc, x,
                                                               y, nAngle, nRate, nAnchor,
                                                               Given(lpClip)},
                                       rc});
    }
    return 0;
}

// Goes over the destination and asks for each pixel which source pixel it shows, so enlarging
// leaves no holes. Expects rcSrcIn non-empty and inside the source. The returned rectangle bounds
// the shape; not every pixel in it need be written.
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
    // Twice the size of det, to match the doubled centres, and made positive along with ns and nt,
    // as FloorDiv requires. For 4 x 4 drawn unturned at 8 x 8, det2 is 128; the fourth pixel has
    // qx 7 and ns 56, so it takes source column 56 x 4 / 128 = 1.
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
        // One pixel to the right adds 2 to qx, so ns and nt grow by fixed steps and need no
        // multiplication per pixel.
        const int64_t dns = 2 * e2y * sgn, dnt = -2 * e1y * sgn;
        uint32_t* lpRow = lpDst + static_cast<size_t>(dy) * static_cast<size_t>(m_nWidth);
        for (int64_t dx = l; dx < r; ++dx, ns += dns, nt += dnt)
        {
            // With both values at least 0 and below det2, the source position computed below stays
            // inside rcSrc and needs no check of its own.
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

namespace
{
// Floor of the square root for n >= 0. The floating-point result may be off by one through
// rounding, so the loops settle it in integers.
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

// Draws the picture flying together: nothing below phase 1, scattered pieces from 1 to 255, and
// the finished picture from 256 on.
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
        // Blt makes its own log entry, so this path returns before the one below.
        return Blt(lpSrc, x, y, nullptr, nullptr, lpClip);
    }
    const CRect rcLimit = lpClip ? Intersect(GetRect(), *lpClip) : GetRect();
    if (rcLimit.IsEmpty())
    {
        return 0;
    }
    DrawBurstBlt(*lpSrc, x, y, nPhase, rcLimit);
    if (m_lpLog)
    {
        // The pieces fly anywhere: the call's bounds are all it may write.
        m_lpLog->Note(CFrameLog::CCall{
            CFrameLog::CBurstBlt{CFrameLog::Source(*lpSrc), x, y, nPhase, Given(lpClip)}, rcLimit});
    }
    return 0;
}

// Cuts the picture into pieces of 4 x 2 and moves each away from the centre by a share of k taken
// from the table. rcLimit must lie inside the surface, since it is the only check on the target
// pixels.
void CDIB32::DrawBurstBlt(const CDIB32& src, int x, int y, int nPhase, const CRect& rcLimit)
{
    const std::array<uint8_t, 256>& s_anR = BurstTable();
    const int64_t w = src.GetWidth(), h = src.GetHeight();
    const int64_t d = w + h;
    // The reach shrinks as the phase grows: for a 64 x 64 picture d is 128, and k is 96 at phase
    // 64 and 32 at phase 192.
    const int64_t k = d - ((d * nPhase) >> 8);
    const uint32_t dwKey = src.GetColorKey();
    const uint32_t* lpSrcPixels = src.GetPtr();
    uint32_t* lpDst = GetDrawPtr();
    int64_t ax = 0, ay = 1;
    // ax and ay shift the starting place in the table for each row of pieces; the & 255 below
    // wraps them to its 256 entries.
    for (int64_t py = 0; py < h; py += 2, ax += 26, ay += 38)
    {
        for (int64_t px = 0; px < w; px += 4)
        {
            int64_t dx = px - w / 2, dy = py - h / 2;
            int64_t r = ISqrt(dx * dx + dy * dy);
            // The direction from the centre in 256ths: dx 30 and dy 40 give r 50, ux 153 and uy
            // 204. A piece right at the centre has r 0, which must not be divided by, and stays
            // put.
            int64_t ux = r ? 256 * dx / r : 0;
            int64_t uy = r ? 256 * dy / r : 0;
            int64_t rx = s_anR[static_cast<size_t>((ax + px) & 255)];
            int64_t ry = s_anR[static_cast<size_t>((ay + px) & 255)];
            // Table value and direction are both in 256ths, hence the shift by 16: rx 128, ux 256
            // and k 96 move the piece by 48. As ry is drawn separately, pieces also stray from the
            // straight line outward.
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

// Without a log nothing is known about what was drawn, so the whole surface is reported as one
// changed rectangle.
std::vector<CRect> CDIB32::GetChanged() const
{
    if (m_lpLog)
    {
        return m_lpLog->GetChanged();
    }
    return std::vector<CRect>(1, GetRect());
}
