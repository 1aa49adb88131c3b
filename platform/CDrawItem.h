#pragma once

#include "Geometry.h"

class CDIB32;

// Drawing that a surface can keep and redo in part: its bounds, and whether another item
// would draw exactly the same pixels (a text and its look at one place, for instance).
class CDrawItem
{
  public:
    CDrawItem() = default;
    CDrawItem(const CDrawItem&) = delete;
    CDrawItem& operator=(const CDrawItem&) = delete;
    virtual ~CDrawItem() = default;

    // Every pixel Draw may write lies inside.
    virtual CRect GetBounds() const = 0;
    virtual bool SameAs(const CDrawItem& other) const = 0;
    // Writes only inside *lpClip when given, and there exactly what it writes without it.
    virtual void Draw(CDIB32& dst, const CRect* lpClip) const = 0;
};
