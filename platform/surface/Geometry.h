/*
 * Integer rectangle arithmetic used to clip drawing and to collect the area it touched.
 */
#pragma once

// Rectangles are left, top, right, bottom with the right and bottom edges excluded.
struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const CRect&) const = default;
};

struct CSize
{
    int cx = 0;
    int cy = 0;
    bool operator==(const CSize&) const = default;
};

// Disjoint inputs give crossed edges: 0..10 and 20..30 yield left 20, right 10. Such a result is
// returned as all zeros, so every empty intersection compares equal.
inline CRect Intersect(const CRect& a, const CRect& b)
{
    CRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.IsEmpty())
    {
        return CRect{};
    }
    return r;
}

// The smallest rectangle holding both (an empty one adds nothing).
inline CRect Bound(const CRect& a, const CRect& b)
{
    if (a.IsEmpty())
    {
        return b;
    }
    if (b.IsEmpty())
    {
        return a;
    }
    return CRect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                 a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// The comparisons are strict because right and bottom are excluded: spans 0..10 and 10..20 touch
// but share no pixel. An empty rectangle overlaps nothing, even when it lies inside the other.
inline bool Overlap(const CRect& a, const CRect& b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right &&
           a.top < b.bottom && b.top < a.bottom;
}
