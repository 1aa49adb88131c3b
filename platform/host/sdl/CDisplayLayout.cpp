#include "platform/host/sdl/CDisplayLayout.h"

#include <algorithm>

CDisplayLayout::CRect CDisplayLayout::Place(int nOutWidth, int nOutHeight, EFit eFit, int& nScale)
{
    CRect rc;
    if (nOutWidth <= 0 || nOutHeight <= 0)
    {
        nScale = 0;
        return rc;
    }
    nScale = std::min(nOutWidth / kWidth, nOutHeight / kHeight);
    // A whole scale filling two thirds of the height or less (1366 x 768 at 1x) wastes the
    // screen: the aspect fit uses all of its height instead.
    const bool bSmall = 3LL * kHeight * nScale <= 2LL * nOutHeight;
    if (nScale >= 1 && (eFit == EFit::kWhole || !bSmall))
    {
        rc.w = kWidth * nScale;
        rc.h = kHeight * nScale;
    }
    else if (static_cast<long long>(nOutWidth) * kHeight <=
             static_cast<long long>(nOutHeight) * kWidth)
    {
        nScale = 0;
        rc.w = nOutWidth; // narrower than 4:3: bars above and below
        rc.h = static_cast<int>(static_cast<long long>(nOutWidth) * kHeight / kWidth);
    }
    else
    {
        nScale = 0;
        rc.h = nOutHeight;
        rc.w = static_cast<int>(static_cast<long long>(nOutHeight) * kWidth / kHeight);
    }
    rc.x = (nOutWidth - rc.w) / 2;
    rc.y = (nOutHeight - rc.h) / 2;
    return rc;
}

int CDisplayLayout::MaxWindowScale(int nUsableWidth, int nUsableHeight)
{
    return std::max(1, std::min(nUsableWidth / kWidth, nUsableHeight / kHeight));
}

int CDisplayLayout::FirstWindowScale(int nUsableWidth, int nUsableHeight)
{
    return std::max(1, std::min(nUsableWidth * 3 / 4 / kWidth, nUsableHeight * 3 / 4 / kHeight));
}

CDisplayLayout::CRect CDisplayLayout::Centre(const CRect& rcUsable, int nWidth, int nHeight)
{
    CRect rc{rcUsable.x + (rcUsable.w - nWidth) / 2, rcUsable.y + (rcUsable.h - nHeight) / 2,
             nWidth, nHeight};
    // Larger than the area: its top-left corner stays on it, so the picture's start is seen.
    rc.x = std::max(rc.x, rcUsable.x);
    rc.y = std::max(rc.y, rcUsable.y);
    return rc;
}
