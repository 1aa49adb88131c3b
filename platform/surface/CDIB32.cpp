#include "platform/surface/CDIB32.h"

#include "platform/store/CFile.h"
#include "platform/store/CFileLocator.h"
#include "platform/surface/CBmpDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr size_t kMaxBmpFile = size_t{256} << 20;

} // namespace

CDIB32::CDIB32(const CDIB32& other)
    : m_nWidth(other.m_nWidth), m_nHeight(other.m_nHeight),
      m_adwPixel(other.GetPtr(), other.GetPtr() + other.m_adwPixel.size()),
      m_dwColorKey(other.m_dwColorKey), m_strError(other.m_strError)
{
}

CDIB32& CDIB32::operator=(const CDIB32& other)
{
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
    static std::atomic<uint64_t> s_nVersion{0};
    return s_nVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CDIB32::Touch()
{
    m_lpRuns.reset();
    m_nVersion = 0;
}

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
    lpRuns->anRowStart.push_back(static_cast<uint32_t>(lpRuns->anRun.size()));
    m_lpRuns = std::move(lpRuns);
    return *m_lpRuns;
}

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
    aMutable.push_back(std::move(cell));
    return &aMutable.back();
}

int CDIB32::CreateSurface(int nWidth, int nHeight)
{
    Touch();
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 16384 || nHeight > 16384)
    {
        return 1;
    }
    LoseLog();
    m_lpOutside = nullptr;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_adwPixel.assign(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0);
    return 0;
}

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
        std::memcpy(m_adwPixel.data(), m_lpOutside, nBytes);
    }
    m_lpOutside = lpMemory;
}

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
    std::vector<uint32_t> adw;
    if (!CBmpDecoder::Decode(lpData, nSize, nWidth, nHeight, adw, m_strError))
    {
        return 1;
    }
    TakePicture(nWidth, nHeight, std::move(adw));
    return 0;
}

int CDIB32::Load(const std::string& strPath)
{
    std::string strTried;
    for (const auto& strFound : CFileLocator::Candidates(strPath))
    {
        // Messages name the file in full: the player may not know where the game was started.
        const std::string strCandidate = CFileLocator::FullName(strFound);
        // Only a picture that is not there at all is looked for further: one that is there
        // but unreadable must be named, not silently replaced by another copy.
        CFile file;
        std::string strWhy;
        switch (file.Open(strFound, kMaxBmpFile, strWhy))
        {
        case CFile::EOpen::Missing:
            strTried += "\n  " + strCandidate + ": not found";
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

int CDIB32::LoadFromFile(const CFile& file, std::string& strError)
{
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

void CDIB32::Fill(const CRect& rcArea, uint32_t dwColor)
{
    const CRect rc = rcArea; // a copy, as in DrawSubColor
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

void CDIB32::PrefetchRows(const std::vector<CRect>& aRect)
{
    // After a frame's sleep the rows are out of the caches; asking for all of them first
    // lets the misses overlap rather than come one row at a time.
    const size_t nPitch = static_cast<size_t>(m_nWidth);
    for (const CRect& rc : aRect)
    {
        const uint32_t* p = Pixels() + static_cast<size_t>(rc.top) * nPitch;
        for (int y = rc.top; y < rc.bottom; ++y, p += nPitch)
        {
            for (int x = rc.left; x < rc.right; x += 16)
            {
                __builtin_prefetch(p + x, 1);
            }
            __builtin_prefetch(p + rc.right - 1, 1);
        }
    }
}

void CDIB32::Clear(uint32_t dwColor, const CRect* lpRect)
{
    const CRect rc = lpRect ? Intersect(*lpRect, GetRect()) : GetRect();
    if (rc.IsEmpty())
    {
        return;
    }
    Touch();
    if (m_lpLog && rc == GetRect() && m_lpLog->GetDrawnSinceClear(dwColor, m_aDrawn))
    {
        // The screen's log knows what was drawn since the last clear to this colour, and
        // everything else has it already: a frame redraws a small part of the screen, and the
        // rest would be cleared from memory gone cold in the frame's sleep.
        PrefetchRows(m_aDrawn);
        for (const CRect& rcDrawn : m_aDrawn)
        {
            Fill(rcDrawn, dwColor);
        }
    }
    else
    {
        Fill(rc, dwColor);
    }
    if (m_lpLog)
    {
        m_lpLog->Note(CFrameLog::CCall{CFrameLog::CClear{dwColor}, rc});
    }
}

std::vector<CRect> CDIB32::GetChanged() const
{
    if (m_lpLog)
    {
        return m_lpLog->GetChanged();
    }
    return std::vector<CRect>(1, GetRect());
}
