#pragma once

#include "platform/screen/CFrameLog.h"
#include "platform/surface/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFile;

// A 32-bit surface of 0x00RRGGBB pixels with a colour key. Every blitter is a method of the
// destination surface and skips source pixels equal to the source's colour key.
class CDIB32
{
  public:
    CDIB32() = default;
    // Copies share nothing: neither the run cache nor the log of the original is copied.
    CDIB32(const CDIB32& other);
    CDIB32& operator=(const CDIB32& other);
    virtual ~CDIB32();

    // Makes a black surface of the given size; returns 0, or 1 when the size is not usable.
    int CreateSurface(int nWidth, int nHeight);
    // Loads a BMP file (looked up by CFileLocator); the colour key becomes the top-left pixel.
    // Returns 0, or 1 with the reason in GetLastError().
    int Load(const std::string& strPath);
    int LoadFromMemory(const uint8_t* lpData, size_t nSize);
    // Reads only the header and the pixel bytes the picture needs.
    int LoadFromFile(const CFile& file, std::string& strError);
    const std::string& GetLastError() const { return m_strError; }

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    CRect GetRect() const { return CRect{0, 0, m_nWidth, m_nHeight}; }
    // Writing through the pointer is allowed: asking for it drops the run cache, and the
    // screen's log can no longer say what changed until its next whole clear.
    uint32_t* GetPtr()
    {
        LoseLog();
        return GetDrawPtr();
    }
    // For drawing code that logs its own call (the text): the pixels, writable, with the run
    // cache and the version dropped.
    uint32_t* GetDrawPtr()
    {
        Touch();
        return Pixels();
    }
    const uint32_t* GetPtr() const { return Pixels(); }
    uint32_t GetPixel(int x, int y) const
    {
        return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) +
                        static_cast<size_t>(x)];
    }
    void SetPixel(int x, int y, uint32_t dwColor)
    {
        GetPtr()[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)] =
            dwColor;
    }

    // The screen's log of the calls drawn on this surface (nullptr for every other surface):
    // every blitter notes its call there once it has drawn it.
    void SetLog(CFrameLog* lpLog) { m_lpLog = lpLog; }
    CFrameLog* GetLog() const { return m_lpLog; }
    // Where the pixels may have changed since they were last shown: the log knows, for the
    // screen; for any other surface, all of it.
    std::vector<CRect> GetChanged() const;
    // Moves the pixels, unchanged, into memory the caller owns (width x height words, rows
    // packed), such as a window's own surface, so that showing them needs no copy; nullptr
    // moves them back into the surface's own memory. The caller keeps lpMemory valid until
    // it moves them again. A copy, a resize or a load always uses the surface's own memory.
    void UseMemory(uint32_t* lpMemory);
    bool UsesOutsideMemory() const { return m_lpOutside != nullptr; }
    // Changes with every write: a picture drawn from a surface whose version has not changed
    // is the same picture.
    uint64_t GetVersion() const
    {
        if (m_nVersion == 0)
        {
            m_nVersion = NextVersion(); // numbered when asked: most writes are never asked about
        }
        return m_nVersion;
    }

    void SetColorKey(uint32_t dwColor) { m_dwColorKey = dwColor; }
    uint32_t GetColorKey() const { return m_dwColorKey; }

    void Clear(uint32_t dwColor = 0, const CRect* lpRect = nullptr);

    // Colour-keyed copy of lpSrcRect (whole source when null) with its top-left at (x, y).
    // With a destination size the rectangle is scaled to it by point sampling.
    int Blt(const CDIB32* lpSrc, int x, int y, const CRect* lpSrcRect = nullptr,
            const CSize* lpDstSize = nullptr, const CRect* lpClip = nullptr);

    // Per channel: min(255, dst * dstRate / 256 + src * srcRate / 256), rates packed 0xRRGGBB.
    int BlendBlt(const CDIB32* lpSrc, int x, int y, uint32_t dwDstRate, uint32_t dwSrcRate,
                 const CRect* lpSrcRect = nullptr, const CSize* lpDstSize = nullptr,
                 const CRect* lpClip = nullptr);

    // Subtracts each channel of dwColor from every pixel of the rectangle, clamped at 0.
    int SubColor(uint32_t dwColor, const CRect* lpRect = nullptr);

    // Scaled by nRate / 65536 and turned by nAngle / 512 of a turn (counterclockwise on
    // screen) about the anchor: 0..3 the corners TL, TR, BL, BR, 4 the centre.
    int RotoZoomBlt(const CDIB32* lpSrc, const CRect* lpSrcRect, int x, int y, int nAngle,
                    int nRate, int nAnchor, const CRect* lpClip = nullptr);

    // Draws the source broken into 4 x 2 pieces flying out from its centre; nPhase 256 is
    // whole, below 1 nothing. Mode 1 draws each piece with the colour-keyed Blt.
    int BurstBlt(const CDIB32* lpSrc, int x, int y, int nPhase, int nMode, uint32_t dwBlend,
                 const CRect* lpClip = nullptr);

    // Runs of pixels that are not the colour key, row by row: a keyed blit copies these whole,
    // as SDL's RLE surfaces do. Made on first use, dropped by any write to the surface.
    struct CRuns
    {
        uint32_t dwKey = 0;
        std::vector<uint32_t>
            anRowStart; // index into anRun of each row's first run; one more at the end
        std::vector<uint32_t> anRun; // start << 16 | length
        // The same cut to one rectangle (a cell of a sheet, as the game blits them), its first
        // row first: a blit of the cell finds its runs without a search.
        struct CCell
        {
            CRect rc;
            std::vector<uint32_t> anRowStart;
            std::vector<uint32_t> anRun;
        };
        std::vector<CCell> aCell;
        const CCell* FindCell(const CRect& rc) const;
    };
    const CRuns& GetRuns() const;

  private:
    // A blit reads its source as it was before the call: a surface drawn onto itself is read
    // from a copy, since its pixels and run cache change under the drawing.
    const CDIB32& ReadFrom(const CDIB32& src, std::optional<CDIB32>& copy) const
    {
        if (&src != this)
        {
            return src;
        }
        copy.emplace(src);
        return *copy;
    }
    void Touch();
    void LoseLog()
    {
        if (m_lpLog)
        {
            m_lpLog->Lose();
        }
    }
    void Fill(const CRect& rc, uint32_t dwColor);
    void PrefetchRows(const std::vector<CRect>& aRect);
    static bool IsOneToOne(const CDIB32& src, const CRect* lpSrcRect, const CSize* lpDstSize);

    // The drawing of each blitter; each returns the rectangle it wrote in (empty: none).
    CRect DrawBlt(const CDIB32& src, int x, int y, const CRect* lpSrcRect, const CSize* lpDstSize,
                  const CRect* lpClip);
    CRect DrawBlendBlt(const CDIB32& src, int x, int y, uint32_t dwDstRate, uint32_t dwSrcRate,
                       const CRect* lpSrcRect, const CSize* lpDstSize, const CRect* lpClip);
    void DrawSubColor(uint32_t dwColor, const CRect& rc);
    CRect DrawRotoZoomBlt(const CDIB32& src, const CRect& rcSrc, int x, int y, int nAngle,
                          int nRate, int nAnchor, const CRect* lpClip);
    void DrawBurstBlt(const CDIB32& src, int x, int y, int nPhase, const CRect& rcLimit);
    // A decoded picture becomes the surface; its top-left pixel the colour key.
    void TakePicture(int nWidth, int nHeight, std::vector<uint32_t>&& adwPixel);

    uint32_t* Pixels() { return m_lpOutside ? m_lpOutside : m_adwPixel.data(); }
    const uint32_t* Pixels() const { return m_lpOutside ? m_lpOutside : m_adwPixel.data(); }

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_adwPixel; // stale while m_lpOutside holds the pixels
    uint32_t* m_lpOutside = nullptr;
    uint32_t m_dwColorKey = 0;
    std::string m_strError;
    mutable std::unique_ptr<CRuns> m_lpRuns;
    mutable uint64_t m_nVersion = 0; // 0: written since last numbered
    static uint64_t NextVersion();
    CFrameLog* m_lpLog = nullptr;
    std::vector<CRect> m_aDrawn; // scratch of Clear
};
