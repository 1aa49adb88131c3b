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
    // Draws the frame's rectangle rcFrame (frame pixels) and returns the target's rectangle
    // it rewrote (empty when nothing).
    CRect Draw(const uint32_t* lpFrame, int nFramePitch, const CRect& rcFrame,
               const CPixels& target) const;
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
    void DrawWhole(const uint32_t* lpFrame, int nFramePitch, const CRect& rcFrame,
                   const CPixels& target) const;
    void DrawSmooth(const uint32_t* lpFrame, int nFramePitch, int nFrameHeight, const CRect& rcOut,
                    const CPixels& target) const;

    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    CRect m_rcPlace;
    int m_nScale = 0; // whole-number scale, 0 for any other size
    std::vector<CTap> m_aColumn;
    std::vector<CTap> m_aRow;
};
