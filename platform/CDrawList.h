#pragma once

#include "CDrawItem.h"
#include "Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDIB32;

// What a retained surface drew since its last whole clear, as a list of calls; two lists
// tell where their pictures can differ.
class CDrawList
{
  public:
    struct COp
    {
        enum class EKind : uint8_t
        {
            Clear,
            Blt,
            BlendBlt,
            SubColor,
            RotoZoomBlt,
            BurstBlt,
            Item
        };
        EKind eKind = EKind::Clear;
        bool bSrcRect = false;
        bool bDstSize = false;
        bool bClip = false;
        const CDIB32* lpSrc = nullptr; // never followed once the list is only compared
        uint64_t nSrcVersion = 0;
        uint32_t dwSrcKey = 0;
        CRect rcSrc;
        CSize size;
        CRect rcClip;
        int x = 0;
        int y = 0;
        uint32_t dw1 = 0; // colour, or rates
        uint32_t dw2 = 0;
        int n1 = 0; // angle or phase
        int n2 = 0; // rate or mode
        int n3 = 0; // anchor
        std::shared_ptr<const CDrawItem> lpItem;
        CRect rcBounds; // every pixel the call may write

        bool SameAs(const COp& other) const;
    };

    // Rectangles that hold every pixel where drawing lpOld and drawing lpNew can give
    // different pictures: the bounds of the calls that do not pair up, in order, with an
    // equal call of the other list. Both lists start from the same whole clear or differ there.
    static void Differences(const std::vector<COp>& aOld, const std::vector<COp>& aNew,
                            std::vector<CRect>& aOut);
    // Replaces overlapping rectangles by their bounds until none overlap, so that no pixel is
    // drawn twice.
    static void Merge(std::vector<CRect>& aRect);
};
