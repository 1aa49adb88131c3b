#pragma once

// Where the 640 x 480 frame goes in a window or screen of a given size in real pixels: the
// largest whole-number scale that fits, centred, with black bars around it; where not even
// 1x fits (a screen shorter than 480 pixels), the largest size of the same aspect.
class CDisplayLayout
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    struct CRect
    {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const CRect&) const = default;
    };

    // nScale is 0 when the frame had to be fitted by aspect.
    static CRect Place(int nOutWidth, int nOutHeight, int& nScale);
    // The largest window scale whose window fits in the given usable desktop area.
    static int MaxWindowScale(int nUsableWidth, int nUsableHeight);
};
