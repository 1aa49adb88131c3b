#pragma once

#include "CDrawList.h"
#include "Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawItem;
class CFile;

// A 32-bit surface of 0x00RRGGBB pixels with a colour key. Every blitter is a method of the
// destination surface and skips source pixels equal to the source's colour key.
class CDIB32
{
  public:
    CDIB32() = default;
    // Copies share nothing: the run cache of the original is not copied.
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
    // Writing through the pointer is allowed: asking for it drops the run cache, and the next
    // Clear clears everything.
    uint32_t* GetPtr()
    {
        LoseList();
        Touch();
        m_bUniform = false;
        return Pixels();
    }
    // For drawing code that says what it drew: the pixels, writable, with the run cache
    // dropped; every rectangle written must then be passed to Damaged.
    uint32_t* BeginDrawing()
    {
        if (!m_bInOp)
        {
            LoseList();
        }
        Touch();
        return Pixels();
    }
    // Pixels inside rc (clipped to the surface) may have changed since the last Clear.
    void Damaged(const CRect& rc);
    const uint32_t* GetPtr() const
    {
        Settle();
        return Pixels();
    }
    uint32_t GetPixel(int x, int y) const
    {
        Settle();
        return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) +
                        static_cast<size_t>(x)];
    }
    void SetPixel(int x, int y, uint32_t dwColor)
    {
        LoseList();
        Touch();
        Damaged(CRect{x, y, x + 1, y + 1});
        Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)] =
            dwColor;
    }

    // The screen's way of drawing. From each whole-surface Clear on, the calls are kept in a
    // list and carried out only when the pixels are wanted (Flush, or any read), and then only
    // where the list differs from the one the pixels show: pictures redrawn in the same place
    // cost nothing. Writes it cannot keep (SetPixel, the pointers) are done at once and make
    // the next frame a whole one. The pixels read are always those of drawing at once.
    void Retain(bool bRetain);
    bool IsRetained() const { return m_bRetain; }
    void Flush();
    // For a retained surface, where the pixels may have changed since ForgetChanges (one
    // rectangle of the whole surface when anything else is not known); for any other, the
    // whole surface.
    const std::vector<CRect>& GetChanged() const;
    void ForgetChanges();
    // Draws the item, or keeps it on a retained surface.
    void DrawItem(std::shared_ptr<const CDrawItem> lpItem);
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

    // Moves the pixels, unchanged, into memory the caller owns (width x height words, rows
    // packed), such as a window's own surface, so that showing them needs no copy; nullptr
    // moves them back into the surface's own memory. The caller keeps lpMemory valid until
    // it moves them again. A copy, a resize or a load always uses the surface's own memory.
    void UseMemory(uint32_t* lpMemory);
    bool UsesOutsideMemory() const { return m_lpOutside != nullptr; }

    void SetColorKey(uint32_t dwColor)
    {
        if (m_lpReader)
        {
            m_lpReader->Flush(); // its calls read with the old key
        }
        m_dwColorKey = dwColor;
    }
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
    void Touch();
    void Fill(const CRect& rc, uint32_t dwColor);
    void Settle() const
    {
        if (m_bRecording)
        {
            // The surface was not made const while it kept calls, so this is a plain write.
            const_cast<CDIB32*>(this)->Flush();
        }
    }
    // Before the pixels are written by something the list cannot describe.
    void LoseList();
    // Keeps the call when recording; otherwise does it (and notes it in the shown list).
    // Returns true when the call was kept.
    bool Keep(CDrawList::COp&& op);
    void RunOp(const CDrawList::COp& op, const CRect* lpLimit);
    void NoteChanged(const CRect& rc);
    void PrefetchRows(const std::vector<CRect>& aRect);
    void ForgetLists();
    // Lets go of the sources the kept calls read.
    void Unwatch();
    static bool IsOneToOne(const CDIB32& src, const CRect* lpSrcRect, const CSize* lpDstSize);
    // Where a Blt or BlendBlt of these arguments writes; false when nowhere.
    bool BltBounds(const CDIB32& src, int x, int y, const CRect* lpSrcRect, const CSize* lpDstSize,
                   const CRect* lpClip, CRect& rcBounds) const;

    int BltNow(const CDIB32* lpSrc, int x, int y, const CRect* lpSrcRect, const CSize* lpDstSize,
               const CRect* lpClip);
    int BlendBltNow(const CDIB32* lpSrc, int x, int y, uint32_t dwDstRate, uint32_t dwSrcRate,
                    const CRect* lpSrcRect, const CSize* lpDstSize, const CRect* lpClip);
    void SubColorNow(uint32_t dwColor, const CRect& rc);
    void RotoZoomBltNow(const CDIB32* lpSrc, const CRect& rcSrc, int x, int y, int nAngle,
                        int nRate, int nAnchor, const CRect* lpClip);
    void BurstBltNow(const CDIB32* lpSrc, int x, int y, int nPhase, const CRect* lpClip);
    void ClearNow(uint32_t dwColor, const CRect& rc, bool bWhole);
    // A decoded picture becomes the surface; its top-left pixel the colour key.
    void TakePicture(int nWidth, int nHeight, std::vector<uint32_t>&& adwPixel);

    uint32_t* Pixels() { return m_lpOutside ? m_lpOutside : m_adwPixel.data(); }
    const uint32_t* Pixels() const { return m_lpOutside ? m_lpOutside : m_adwPixel.data(); }

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_adwPixel; // stale while m_lpOutside holds the pixels
    uint32_t* m_lpOutside = nullptr;
    // A whole-surface Clear to one colour, and what was drawn since: the next Clear to that
    // colour needs to clear only that (a frame redraws a small part of the screen).
    bool m_bUniform = false;
    uint32_t m_dwUniform = 0;
    std::vector<CRect> m_aDamage;
    int64_t m_nDamagedPixels = 0;
    uint32_t m_dwColorKey = 0;
    std::string m_strError;
    mutable std::unique_ptr<CRuns> m_lpRuns;
    mutable uint64_t m_nVersion = 0; // 0: written since last numbered
    static uint64_t NextVersion();

    // Retained drawing (the screen).
    bool m_bRetain = false;
    bool m_bRecording = false;  // m_aNext holds calls not yet drawn
    bool m_bShownValid = false; // m_aShown describes the pixels
    bool m_bInOp = false;       // inside a call of the list: its writes are described
    std::vector<CDrawList::COp> m_aShown;
    std::vector<CDrawList::COp> m_aNext;
    std::vector<const CDIB32*> m_aWatched; // sources of m_aNext that must tell before a write
    mutable std::vector<CRect> m_aChanged;
    bool m_bChangedAll = true;
    std::vector<CRect> m_aDirty; // scratch
    // The retained surface that keeps calls reading this one, flushed before this changes.
    mutable CDIB32* m_lpReader = nullptr;
};
