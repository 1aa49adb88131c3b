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
};

struct CSize
{
    int cx = 0;
    int cy = 0;
};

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
