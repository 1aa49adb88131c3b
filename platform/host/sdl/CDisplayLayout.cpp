#include "platform/host/sdl/CDisplayLayout.h"

#include <algorithm>

CDisplayLayout::CRect CDisplayLayout::Place(int nOutWidth, int nOutHeight, int& nScale)
{
    CRect rc;
    if (nOutWidth <= 0 || nOutHeight <= 0)
    {
        nScale = 0;
        return rc;
    }
    nScale = std::min(nOutWidth / kWidth, nOutHeight / kHeight);
    if (nScale >= 1)
    {
        rc.w = kWidth * nScale;
        rc.h = kHeight * nScale;
    }
    else if (static_cast<long long>(nOutWidth) * kHeight <=
             static_cast<long long>(nOutHeight) * kWidth)
    {
        rc.w = nOutWidth; // narrower than 4:3: bars above and below
        rc.h = static_cast<int>(static_cast<long long>(nOutWidth) * kHeight / kWidth);
    }
    else
    {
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
