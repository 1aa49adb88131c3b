#pragma once

// Where the 640 x 480 frame goes in a window or screen of a given size in real pixels: the
// largest whole-number scale that fits, centred, with black bars around it; where that would
// leave the picture small (two thirds of the height or less), or where not even 1x fits (a
// screen shorter than 480 pixels), the largest size of the same aspect.
class CDisplayLayout
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    enum class EFit
    {
        kWhole,  // whole-number scales only, however small the picture
        kAspect, // the aspect fit where a whole scale would fill too little
    };

    struct CRect
    {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const CRect&) const = default;
    };

    // nScale is 0 when the frame is fitted by aspect.
    static CRect Place(int nOutWidth, int nOutHeight, int& nScale)
    {
        return Place(nOutWidth, nOutHeight, EFit::kWhole, nScale);
    }
    static CRect Place(int nOutWidth, int nOutHeight, EFit eFit, int& nScale);
    // The largest window scale whose window fits in the given usable desktop area.
    static int MaxWindowScale(int nUsableWidth, int nUsableHeight);
    // The first window's scale, with nothing saved: the largest that fits in three quarters
    // of the usable area (1x on 1080p, 2x on 1440p, 3x on 4K).
    static int FirstWindowScale(int nUsableWidth, int nUsableHeight);
    // The window's place: centred on the usable area, and wholly on it where it fits.
    static CRect Centre(const CRect& rcUsable, int nWidth, int nHeight);
};
