#pragma once

#include "platform/surface/Geometry.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

class CDIB32;

// The screen's record of the calls that made its pixels, from the last whole clear on. Drawing
// happens at once; the log only tells the host which rectangles can differ from the frame it
// showed last, so that a frame like the last sends nothing.
class CFrameLog
{
  public:
    // A picture read by a call: the same surface at the same version and key is the same picture.
    struct CSource
    {
        const CDIB32* lpSurface = nullptr; // compared, never followed
        uint64_t nVersion = 0;
        uint32_t dwKey = 0;
        bool operator==(const CSource&) const = default;
    };
    // The arguments of one kind of call, as they were given. Each kind says two things, and
    // does not compile into CCall without them: kRedrawChangesNothing (made again with nothing
    // drawn over it since, the call writes the pixels that are already there) and
    // GetSource (the surface it reads, nullptr for none: a call reading the surface it draws
    // on makes the log give up, since no list can say what it wrote).
    //
    // A new blitter, step by step:
    //  1. its arguments as a struct here, every one that changes its pixels, with
    //     kRedrawChangesNothing, GetSource and operator==; a picture it reads as a CSource;
    //  2. the struct in CCall::args;
    //  3. the blitter draws at once, then notes CCall{args, the bounds it wrote} in the log of
    //     a surface that has one (CDIB32Blt.cpp shows how);
    //  4. a FrameLog test: drawn twice alike it sends nothing, changed it sends its bounds.
    struct CClear
    {
        static constexpr bool kRedrawChangesNothing = true;
        uint32_t dwColor = 0;
        const CDIB32* GetSource() const { return nullptr; }
        bool operator==(const CClear&) const = default;
    };
    struct CPlace
    {
        CSource src;
        int x = 0;
        int y = 0;
        std::optional<CRect> rcSrc;
        std::optional<CSize> size;
        std::optional<CRect> rcClip;
        bool operator==(const CPlace&) const = default;
    };
    struct CBlt
    {
        static constexpr bool kRedrawChangesNothing = true;
        CPlace at;
        const CDIB32* GetSource() const { return at.src.lpSurface; }
        bool operator==(const CBlt&) const = default;
    };
    struct CBlendBlt
    {
        static constexpr bool kRedrawChangesNothing = false;
        CPlace at;
        uint32_t dwDstRate = 0;
        uint32_t dwSrcRate = 0;
        const CDIB32* GetSource() const { return at.src.lpSurface; }
        bool operator==(const CBlendBlt&) const = default;
    };
    struct CSubColor
    {
        static constexpr bool kRedrawChangesNothing = false;
        uint32_t dwColor = 0;
        const CDIB32* GetSource() const { return nullptr; }
        bool operator==(const CSubColor&) const = default;
    };
    struct CRotoZoomBlt
    {
        static constexpr bool kRedrawChangesNothing = true;
        CSource src;
        CRect rcSrc;
        int x = 0;
        int y = 0;
        int nAngle = 0;
        int nRate = 0;
        int nAnchor = 0;
        std::optional<CRect> rcClip;
        const CDIB32* GetSource() const { return src.lpSurface; }
        bool operator==(const CRotoZoomBlt&) const = default;
    };
    struct CBurstBlt
    {
        static constexpr bool kRedrawChangesNothing = true;
        CSource src;
        int x = 0;
        int y = 0;
        int nPhase = 0;
        std::optional<CRect> rcClip;
        const CDIB32* GetSource() const { return src.lpSurface; }
        bool operator==(const CBurstBlt&) const = default;
    };
    // A text and its look, by the font's version (the text library numbers them).
    struct CText
    {
        static constexpr bool kRedrawChangesNothing = true;
        const void* lpFont = nullptr; // compared, never followed
        uint64_t nVersion = 0;
        int x = 0;
        int y = 0;
        bool bAvoidBlack = false;
        const CDIB32* GetSource() const { return nullptr; }
        bool operator==(const CText&) const = default;
    };
    struct CCall
    {
        std::variant<CClear, CBlt, CBlendBlt, CSubColor, CRotoZoomBlt, CBurstBlt, CText> args;
        CRect rcBounds; // every pixel the call wrote

        bool SameAs(const CCall& other) const
        {
            return rcBounds == other.rcBounds && args == other.args;
        }
        bool RedrawChangesNothing() const;
        const CDIB32* GetSource() const;
    };

    explicit CFrameLog(const CDIB32& surface) : m_Surface(surface) {}
    CFrameLog(const CFrameLog&) = delete;
    CFrameLog& operator=(const CFrameLog&) = delete;

    static CSource Source(const CDIB32& src);
    static CPlace Place(const CDIB32& src, int x, int y, const CRect* lpSrcRect,
                        const CSize* lpDstSize, const CRect* lpClip)
    {
        return CPlace{Source(src), x, y, Given(lpSrcRect), Given(lpDstSize), Given(lpClip)};
    }
    template <class T> static std::optional<T> Given(const T* lp)
    {
        return lp ? std::optional<T>(*lp) : std::nullopt;
    }

    // A call the surface has just drawn.
    void Note(CCall&& call);
    // The pixels were written in a way no call describes: until the next whole clear, all of
    // them may have changed.
    void Lose();
    // Where the pixels may differ from the ones last shown, rectangles that do not overlap;
    // empty for a frame like the last, the whole surface when that is not known.
    const std::vector<CRect>& GetChanged();
    // The host has shown the pixels.
    void Shown();
    // Before a whole clear to dwColor: the rectangles outside which every pixel already has
    // that colour (what was drawn since the last whole clear to it); false when not known.
    bool GetDrawnSinceClear(uint32_t dwColor, std::vector<CRect>& aOut) const;

    // Rectangles that hold every pixel where drawing aOld and drawing aNew can give different
    // pictures: the bounds of the calls that do not pair up, in order, with an equal call of the
    // other list. Both lists start from the same whole clear.
    static void Differences(const std::vector<CCall>& aOld, const std::vector<CCall>& aNew,
                            std::vector<CRect>& aOut);
    // Replaces overlapping rectangles by their bounds until none overlap, so that no pixel is
    // sent twice.
    static void Merge(std::vector<CRect>& aRect);

  private:
    enum class ENow
    {
        Shown,     // nothing written since the pixels were shown: m_aShown describes them
        Described, // m_aNow describes them
        Unknown,   // written in a way no call describes
    };
    bool IsWholeClear(const CCall& call) const;
    // Whether an equal call of the list has nothing drawn over it after it: drawn again, the
    // call wrote the pixels that were there.
    static bool Repeats(const std::vector<CCall>& aList, const CCall& call);

    const CDIB32& m_Surface;
    std::vector<CCall> m_aShown; // from a whole clear, when m_bShownValid
    bool m_bShownValid = false;
    std::vector<CCall> m_aNow;
    ENow m_eNow = ENow::Unknown;
    bool m_bOverShown = false; // m_aNow goes on from the shown list, with no clear since
    std::vector<CRect> m_aChanged;
};
