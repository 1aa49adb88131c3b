#pragma once

#include "platform/host/sdl/CDisplayLayout.h"

#include <cstdint>
#include <vector>

// Puts the frame's changed rectangles into a window's or screen's pixels at the place the
// layout chose, without a GPU: at a whole-number scale every game pixel becomes an exact
// s x s block; at any other size each screen pixel is the area average of the game pixels it
// covers (the same as a whole-number upscale followed by a smooth step down), so edges stay
// crisp and every game pixel keeps its size within one screen pixel.
class CFrameScaler
{
  public:
    using CRect = CDisplayLayout::CRect;

    // XRGB8888 pixels; nPitch counts pixels.
    struct CPixels
    {
        uint32_t* lpPixels = nullptr;
        int nPitch = 0;
        int nWidth = 0;
        int nHeight = 0;
    };

    // The frame (nFrameWidth x nFrameHeight) goes to rcPlace of the target.
    void SetPlacement(int nFrameWidth, int nFrameHeight, const CRect& rcPlace);
    const CRect& GetPlacement() const { return m_rcPlace; }
    // Draws what differs, within the frame's rectangle rcFrame (frame pixels), from what was
    // drawn before, and returns the target's rectangle it rewrote (empty when nothing). A new
    // placement, or bWhole, draws all of rcFrame.
    CRect Draw(const uint32_t* lpFrame, int nFramePitch, const CRect& rcFrame,
               const CPixels& target, bool bWhole = false);
    // Black everywhere outside the placement: the bars.
    void ClearBars(const CPixels& target) const;

  private:
    // One screen column's (or row's) share of the frame: the first game pixel it covers and
    // that pixel's weight out of 256; the rest of the weight goes to the next game pixel.
    struct CTap
    {
        int nIndex = 0;
        int nWeight = 256;
    };
    static std::vector<CTap> MakeTaps(int nFrom, int nTo);
    // The screen's run [n0, n1) along one axis that the frame's run [n0, n1) touches.
    void Span(int nFrom0, int nFrom1, int nFrameSize, int nPlaceSize, int& n0, int& n1) const;
    // The part of rc that differs from the frame as last drawn, which then becomes it: the
    // log's rectangles bound whole calls, and a star that moved leaves most of its box alone.
    CRect Tighten(const uint32_t* lpFrame, int nFramePitch, const CRect& rc);
    // Copies nRows rows of [x0, x1) from row y on into the frame as last drawn.
    void Keep(const uint32_t* lpFrame, int nFramePitch, int y, int x0, int x1, int nRows);
    // Whole-number scales: each row's runs that differ (or all of rc), as s x s blocks; the
    // frame's rectangle drawn.
    template <int S>
    CRect DrawWhole(const uint32_t* lpFrame, int nFramePitch, const CRect& rc,
                    const CPixels& target, bool bCompare);
    void DrawSmooth(const uint32_t* lpFrame, int nFramePitch, int nFrameHeight, const CRect& rcOut,
                    const CPixels& target) const;

    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    CRect m_rcPlace;
    int m_nScale = 0; // whole-number scale, 0 for any other size
    std::vector<CTap> m_aColumn;
    std::vector<CTap> m_aRow;
    std::vector<uint32_t> m_anShown; // the frame as last drawn
    bool m_bShownValid = false;
};
