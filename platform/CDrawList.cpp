#include "CDrawList.h"

#include <algorithm>

bool CDrawList::COp::SameAs(const COp& other) const
{
    if (eKind != other.eKind || rcBounds != other.rcBounds)
    {
        return false;
    }
    switch (eKind)
    {
    case EKind::BurstBlt:
        return false; // its pieces move every frame it is used; not worth comparing
    case EKind::Item:
        return lpItem && other.lpItem && lpItem->SameAs(*other.lpItem);
    default:
        break;
    }
    return bSrcRect == other.bSrcRect && bDstSize == other.bDstSize && bClip == other.bClip &&
           lpSrc == other.lpSrc && nSrcVersion == other.nSrcVersion && dwSrcKey == other.dwSrcKey &&
           (!bSrcRect || rcSrc == other.rcSrc) && (!bDstSize || size == other.size) &&
           (!bClip || rcClip == other.rcClip) && x == other.x && y == other.y && dw1 == other.dw1 &&
           dw2 == other.dw2 && n1 == other.n1 && n2 == other.n2 && n3 == other.n3;
}

void CDrawList::Differences(const std::vector<COp>& aOld, const std::vector<COp>& aNew,
                            std::vector<CRect>& aOut)
{
    // A pixel outside every unpaired call is touched by the same calls in the same order in
    // both lists, so it ends the same. Pairing: the common head, the common tail, and in
    // between call by call when both middles are as long (a moved sprite), else nothing.
    const size_t nOld = aOld.size(), nNew = aNew.size();
    size_t nHead = 0;
    while (nHead < nOld && nHead < nNew && aOld[nHead].SameAs(aNew[nHead]))
    {
        ++nHead;
    }
    size_t nTail = 0;
    while (nTail < nOld - nHead && nTail < nNew - nHead &&
           aOld[nOld - 1 - nTail].SameAs(aNew[nNew - 1 - nTail]))
    {
        ++nTail;
    }
    const size_t nOldMid = nOld - nHead - nTail, nNewMid = nNew - nHead - nTail;
    if (nOldMid == nNewMid)
    {
        for (size_t i = nHead; i < nHead + nOldMid; ++i)
        {
            if (!aOld[i].SameAs(aNew[i]))
            {
                // Mostly one sprite a little moved: one rectangle for both places.
                const CRect& a = aOld[i].rcBounds;
                const CRect& b = aNew[i].rcBounds;
                if (Overlap(a, b))
                {
                    aOut.push_back(Bound(a, b));
                }
                else
                {
                    aOut.push_back(a);
                    aOut.push_back(b);
                }
            }
        }
        return;
    }
    for (size_t i = nHead; i < nHead + nOldMid; ++i)
    {
        aOut.push_back(aOld[i].rcBounds);
    }
    for (size_t i = nHead; i < nHead + nNewMid; ++i)
    {
        aOut.push_back(aNew[i].rcBounds);
    }
}

void CDrawList::Merge(std::vector<CRect>& aRect)
{
    std::erase_if(aRect, [](const CRect& rc) { return rc.IsEmpty(); });
    // Sorted by top, a rectangle can only overlap those after it that start above its bottom.
    // A merged rectangle may reach others again, so passes repeat until one merges nothing;
    // two passes are the rule.
    for (bool bMerged = true; bMerged;)
    {
        bMerged = false;
        std::sort(aRect.begin(), aRect.end(),
                  [](const CRect& a, const CRect& b) { return a.top < b.top; });
        const size_t n = aRect.size();
        for (size_t i = 0; i < n; ++i)
        {
            if (aRect[i].IsEmpty())
            {
                continue;
            }
            for (size_t j = i + 1; j < n && aRect[j].top < aRect[i].bottom; ++j)
            {
                if (Overlap(aRect[i], aRect[j]))
                {
                    aRect[i] = Bound(aRect[i], aRect[j]);
                    aRect[j] = CRect{};
                    bMerged = true;
                }
            }
        }
        std::erase_if(aRect, [](const CRect& rc) { return rc.IsEmpty(); });
    }
}
