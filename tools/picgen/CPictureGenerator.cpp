#include "tools/picgen/CPictureGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct CColor
{
    double r, g, b;
};

CColor Mix(const CColor& a, const CColor& b, double t)
{
    return CColor{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

CColor Scale(const CColor& a, double k)
{
    return CColor{a.r * k, a.g * k, a.b * k};
}

uint8_t Channel(double v)
{
    v = std::clamp(v, 0.0, 255.0);
    return static_cast<uint8_t>(std::floor(v + 0.5));
}

// Packs a colour, nudged off the key colour and off pure black.
uint32_t Pack(const CColor& c)
{
    uint32_t v = (static_cast<uint32_t>(Channel(c.r)) << 16) |
                 (static_cast<uint32_t>(Channel(c.g)) << 8) | Channel(c.b);
    if (v == CPictureGenerator::kKey)
    {
        v = 0xFE00FE;
    }
    return v == 0 ? 0x010101 : v;
}

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double Pow16(double v)
{
    v *= v;
    v *= v;
    v *= v;
    return v * v;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = Clamp01(t);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// The glossy sphere at a point given in units of its radius from its centre: false outside it.
bool ShadeBall(double dx, double dy, double dRimFrom, CColor& c)
{
    const CColor base{46, 120, 255};
    const CColor deep{18, 28, 110};
    const CColor rim{10, 16, 70};
    // Light from the upper left, towards the viewer.
    const double lx = -0.48, ly = -0.58, lz = 0.66;
    const double d2 = dx * dx + dy * dy;
    if (d2 > 1.0)
    {
        return false;
    }
    const double nz = std::sqrt(1.0 - d2);
    const double diffuse = Clamp01(dx * lx + dy * ly + nz * lz);
    // Reflection of the light about the normal, seen from the front.
    const double rz = 2.0 * (dx * lx + dy * ly + nz * lz) * nz - lz;
    const double dGloss = Pow16(Clamp01(rz)) * 0.95;
    c = Mix(deep, base, 0.2 + 0.8 * diffuse);
    // A faint bounce light along the lower right edge.
    const double bounce = Clamp01((dx + dy) * 0.7) * Clamp01(1.0 - nz * 1.6) * 0.5;
    c = Mix(c, CColor{120, 200, 255}, bounce);
    c = Mix(c, CColor{255, 255, 255}, dGloss);
    if (std::sqrt(d2) > dRimFrom)
    {
        c = Mix(c, rim, 0.7);
    }
    return true;
}

// A glossy sphere centred in the 64 x 64 box (the hit test takes its centre at +32, +32).
void DrawBall(CDIB32& s, int nLeft, int nTop)
{
    const double cx = 32.0, cy = 32.0, r = 30.0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
            CColor c;
            // The rim is the outer 1.5 pixels.
            if (ShadeBall(dx, dy, (r - 1.5) / r, c))
            {
                s.SetPixel(nLeft + x, nTop + y, Pack(c));
            }
        }
    }
}

// The five-pointed star at a point of its 63 x 64 cell: false outside it.
bool ShadeStar(double px, double py, CColor& c)
{
    const double cx = 31.5, cy = 33.0, rOuter = 29.0, rInner = 12.5;
    // sin and cos of multiples of 36 degrees.
    const double aSin[10] = {
        0.0, 0.5877852522924731,  0.9510565162951535,  0.9510565162951535,  0.5877852522924731,
        0.0, -0.5877852522924731, -0.9510565162951535, -0.9510565162951535, -0.5877852522924731};
    const double aCos[10] = {
        1.0,  0.8090169943749474,  0.30901699437494745,  -0.30901699437494745, -0.8090169943749474,
        -1.0, -0.8090169943749474, -0.30901699437494745, 0.30901699437494745,  0.8090169943749474};
    double vx[10], vy[10];
    for (int k = 0; k < 10; ++k)
    {
        const double rr = (k % 2 == 0) ? rOuter : rInner;
        vx[k] = cx + rr * aSin[k];
        vy[k] = cy - rr * aCos[k];
    }
    const CColor core{255, 255, 235}, body{255, 214, 60}, edge{230, 110, 20}, outline{120, 40, 10};
    bool bInside = false;
    double dEdge = 1e9;
    for (int i = 0, j = 9; i < 10; j = i++)
    {
        if (((vy[i] > py) != (vy[j] > py)) &&
            (px < (vx[j] - vx[i]) * (py - vy[i]) / (vy[j] - vy[i]) + vx[i]))
        {
            bInside = !bInside;
        }
        dEdge = std::min(dEdge, SegmentDistance(px, py, vx[i], vy[i], vx[j], vy[j]));
    }
    if (!bInside)
    {
        return false;
    }
    const double dc = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    c = Mix(core, body, Clamp01(dc / 11.0));
    c = Mix(c, edge, Clamp01(1.0 - dEdge / 4.5) * 0.8);
    if (dEdge < 1.0)
    {
        c = Mix(c, outline, 0.6);
    }
    return true;
}

// A five-pointed star with a bright core and a soft golden rim, centred in a 63 x 64 cell.
void DrawStar(CDIB32& s, int nLeft, int nTop)
{
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 63; ++x)
        {
            CColor c;
            if (ShadeStar(x + 0.5, y + 0.5, c))
            {
                s.SetPixel(nLeft + x, nTop + y, Pack(c));
            }
        }
    }
}

// One 11 x 11 twinkle frame: a bright core with arms that grow and shrink.
void DrawTwinkle(CDIB32& s, int nLeft, int nTop, const CColor& color, int nFrame)
{
    const int anArm[4] = {2, 3, 5, 4};
    const int anDiag[4] = {0, 1, 2, 3};
    const int nArm = anArm[nFrame], nDiag = anDiag[nFrame];
    for (int y = 0; y < 11; ++y)
    {
        for (int x = 0; x < 11; ++x)
        {
            const int dx = x - 5, dy = y - 5;
            const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
            double k = 0.0;
            if (adx + ady <= 1)
            {
                k = 1.0;
            }
            else if ((dx == 0 && ady <= nArm) || (dy == 0 && adx <= nArm))
            {
                k = 1.0 - 0.55 * (adx + ady - 1) / static_cast<double>(nArm);
            }
            else if (adx == ady && adx <= nDiag)
            {
                k = 0.75 - 0.15 * adx;
            }
            if (k <= 0.0)
            {
                continue;
            }
            CColor c = Scale(color, 0.35 + 0.65 * k);
            if (adx + ady == 0)
            {
                c = Mix(c, CColor{255, 255, 255}, 0.8);
            }
            s.SetPixel(nLeft + x, nTop + y, Pack(c));
        }
    }
}

// Stroke shapes of the logo's letters on a grid: x to the right, y down, 0 the top of the
// capital, 8 the baseline, 3 the top of the small letters.
struct CGlyphShape
{
    double dWidth;
    std::vector<std::vector<std::pair<double, double>>> aStroke;
};

std::vector<CGlyphShape> LogoShapes()
{
    const CGlyphShape S{4.2,
                        {{{4.1, 1.1},
                          {3.3, 0.1},
                          {1.0, 0.1},
                          {0.1, 1.0},
                          {0.1, 2.9},
                          {1.0, 3.9},
                          {3.2, 4.1},
                          {4.1, 5.0},
                          {4.1, 7.0},
                          {3.2, 7.9},
                          {1.0, 7.9},
                          {0.0, 6.9}}}};
    const CGlyphShape t{
        3.0, {{{1.1, 0.9}, {1.1, 7.0}, {2.0, 7.9}, {3.0, 7.7}}, {{0.0, 3.1}, {2.9, 3.1}}}};
    const CGlyphShape a{
        3.8,
        {{{0.3, 3.6}, {1.1, 3.0}, {2.8, 3.0}, {3.6, 3.8}, {3.6, 7.9}},
         {{3.6, 5.3}, {1.2, 5.3}, {0.1, 6.1}, {0.3, 7.4}, {1.1, 7.9}, {2.6, 7.9}, {3.6, 7.0}}}};
    const CGlyphShape r{
        3.0, {{{0.2, 3.0}, {0.2, 7.9}}, {{0.2, 4.6}, {1.2, 3.3}, {2.2, 3.0}, {3.0, 3.3}}}};
    const CGlyphShape c{3.6,
                        {{{3.6, 3.8},
                          {2.8, 3.0},
                          {1.0, 3.0},
                          {0.1, 4.0},
                          {0.1, 7.0},
                          {1.0, 7.9},
                          {2.8, 7.9},
                          {3.6, 7.1}}}};
    const CGlyphShape h{
        3.8,
        {{{0.2, 0.0}, {0.2, 7.9}}, {{0.2, 4.2}, {1.2, 3.1}, {2.8, 3.0}, {3.6, 3.9}, {3.6, 7.9}}}};
    return {S, t, a, r, c, a, t, c, h};
}

void DrawSparkle(CDIB32& s, double cx, double cy, double rr)
{
    for (int y = static_cast<int>(cy - rr) - 1; y <= static_cast<int>(cy + rr) + 1; ++y)
    {
        for (int x = static_cast<int>(cx - rr) - 1; x <= static_cast<int>(cx + rr) + 1; ++x)
        {
            if (x < 0 || y < 0 || x >= s.GetWidth() || y >= s.GetHeight())
            {
                continue;
            }
            const double dx = std::fabs(x + 0.5 - cx), dy = std::fabs(y + 0.5 - cy);
            // A four-pointed star: |dx| |dy| small along the axes.
            const double v = (dx * dy) * 4.0 / (rr * rr) + (dx + dy) / (rr * 1.6);
            if (v > 1.0)
            {
                continue;
            }
            CColor col = Mix(CColor{255, 255, 255}, CColor{170, 220, 255}, Clamp01(v * 1.4));
            s.SetPixel(x, y, Pack(col));
        }
    }
}
// The logo's strokes as segments in pixels, u pixels to a grid unit, letters dGap apart.
struct CSeg
{
    double ax, ay, bx, by;
};

std::vector<CSeg> LogoSegments(const std::vector<CGlyphShape>& aShape, double u, double dMargin,
                               double dGap)
{
    std::vector<CSeg> aSeg;
    double dPen = dMargin;
    for (const auto& g : aShape)
    {
        for (const auto& stroke : g.aStroke)
        {
            for (size_t i = 1; i < stroke.size(); ++i)
            {
                aSeg.push_back(CSeg{dPen + stroke[i - 1].first * u,
                                    dMargin + stroke[i - 1].second * u, dPen + stroke[i].first * u,
                                    dMargin + stroke[i].second * u});
            }
        }
        dPen += (g.dWidth + dGap) * u;
    }
    return aSeg;
}
} // namespace

CDIB32 CPictureGenerator::MakeBallSheet()
{
    CDIB32 s;
    s.CreateSurface(128, 64);
    s.Clear(kKey);
    DrawBall(s, 0, 0);
    DrawStar(s, 64, 0);
    s.SetColorKey(kKey);
    return s;
}

CDIB32 CPictureGenerator::MakeStarSheet()
{
    CDIB32 s;
    s.CreateSurface(48, 48);
    s.Clear(kKey);
    const CColor aRow[4] = {{205, 225, 255}, {255, 236, 140}, {130, 250, 255}, {255, 150, 215}};
    for (int nRow = 0; nRow < 4; ++nRow)
    {
        for (int nCol = 0; nCol < 4; ++nCol)
        {
            DrawTwinkle(s, 12 * nCol, 12 * nRow, aRow[nRow], nCol);
        }
    }
    s.SetColorKey(kKey);
    return s;
}

CDIB32 CPictureGenerator::MakeTitle()
{
    const double u = 10.0;      // pixels per grid unit
    const double dStroke = 5.2; // half width of a letter's stroke
    const double dOutline = 3.0;
    const double dGap = 1.5;
    const double dMargin = 14.0;
    const double dShadow = 4.0;
    auto aShape = LogoShapes();
    double dTotal = 0;
    for (const auto& g : aShape)
    {
        dTotal += g.dWidth;
    }
    dTotal += dGap * static_cast<double>(aShape.size() - 1);
    const int nWidth = static_cast<int>(dTotal * u + 2 * dMargin + dShadow);
    const int nHeight = static_cast<int>(8 * u + 2 * dMargin + dShadow);

    const std::vector<CSeg> aSeg = LogoSegments(aShape, u, dMargin, dGap);
    auto Distance = [&](double px, double py)
    {
        double d = 1e9;
        for (const auto& seg : aSeg)
        {
            d = std::min(d, SegmentDistance(px, py, seg.ax, seg.ay, seg.bx, seg.by));
        }
        return d;
    };

    CDIB32 s;
    s.CreateSurface(nWidth, nHeight);
    s.Clear(kKey);
    const CColor top{255, 252, 190}, bottom{255, 120, 30}, outline{22, 24, 80}, shadow{60, 14, 70};
    const double dTop = dMargin, dBottom = dMargin + 8 * u;
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            const double px = x + 0.5, py = y + 0.5;
            const double d = Distance(px, py);
            if (d <= dStroke)
            {
                const double t = Clamp01((py - dTop) / (dBottom - dTop));
                CColor c = Mix(top, bottom, t);
                // Rounded strokes: brighter along the middle, and a glint on the upper side.
                c = Scale(c, 0.78 + 0.22 * (1.0 - d / dStroke));
                const double dAbove = Distance(px, py + 2.5);
                if (dAbove > d + 1.5)
                {
                    c = Mix(c, CColor{255, 255, 255}, 0.45);
                }
                s.SetPixel(x, y, Pack(c));
            }
            else if (d <= dStroke + dOutline)
            {
                s.SetPixel(x, y, Pack(outline));
            }
            else if (Distance(px - dShadow, py - dShadow) <= dStroke + dOutline)
            {
                s.SetPixel(x, y, Pack(shadow));
            }
        }
    }
    DrawSparkle(s, dMargin + 4.3 * u, dMargin + 0.2 * u, 9.0);
    DrawSparkle(s, nWidth - dMargin - 0.4 * u, dMargin + 1.6 * u, 7.0);
    DrawSparkle(s, dMargin + 17.0 * u, dMargin + 1.2 * u, 5.0);
    // The colour key is the top-left pixel: keep it free of the sparkles.
    s.SetPixel(0, 0, kKey);
    s.SetColorKey(kKey);
    return s;
}

std::vector<CPictureGenerator::CPicture> CPictureGenerator::MakeAll()
{
    std::vector<CPicture> a;
    a.push_back(CPicture{"ball.bmp", MakeBallSheet()});
    a.push_back(CPicture{"star.bmp", MakeStarSheet()});
    a.push_back(CPicture{"title.bmp", MakeTitle()});
    return a;
}

CDIB32 CPictureGenerator::MakeIcon(int nSize)
{
    // The ball, and a star over its upper right, on a transparent square; 4 x 4 samples a
    // pixel smooth the edges at every size.
    // Drawn for small sizes, not just shrunk: at 32 pixels and under the star is larger and
    // ringed with a dark line so that its points stay apart, and the ball's rim is a whole
    // pixel wide, so the two shapes still read at 16 pixels.
    const bool bSmall = nSize <= 32;
    const double dBallX = bSmall ? 0.44 : 0.43, dBallY = bSmall ? 0.56 : 0.57;
    const double dBallR = bSmall ? 0.42 : 0.40;
    const double dStarX = bSmall ? 0.66 : 0.69, dStarY = bSmall ? 0.34 : 0.31;
    const double dStarScale = (bSmall ? 0.34 : 0.28) / 29.0; // icon units a cell pixel
    // The rim is as wide as on the 64-pixel ball, scaled; at least a pixel on a small icon.
    const double dRimFrom = bSmall ? 1.0 - 1.1 / (dBallR * nSize) : 28.5 / 30.0;
    // The star's dark ring, as a growth of its shape about its centre (cell pixels).
    const double dRing = bSmall ? 1.0 + 1.0 / (29.0 * dStarScale * nSize) : 1.0;
    const CColor ring{110, 36, 8};
    CDIB32 s;
    s.CreateSurface(nSize, nSize);
    const int nSub = 4;
    for (int y = 0; y < nSize; ++y)
    {
        for (int x = 0; x < nSize; ++x)
        {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < nSub; ++sy)
            {
                for (int sx = 0; sx < nSub; ++sx)
                {
                    const double u = (x + (sx + 0.5) / nSub) / nSize;
                    const double v = (y + (sy + 0.5) / nSub) / nSize;
                    const double px = (u - dStarX) / dStarScale, py = (v - dStarY) / dStarScale;
                    CColor c;
                    const bool bStar = ShadeStar(31.5 + px, 33.0 + py, c);
                    const bool bRing =
                        !bStar && dRing > 1.0 && ShadeStar(31.5 + px / dRing, 33.0 + py / dRing, c);
                    if (bRing)
                    {
                        c = ring;
                    }
                    if (bStar || bRing ||
                        ShadeBall((u - dBallX) / dBallR, (v - dBallY) / dBallR, dRimFrom, c))
                    {
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        a += 1.0;
                    }
                }
            }
            if (a == 0.0)
            {
                continue; // fully transparent: 0x00000000
            }
            // Colours are kept unpremultiplied, as PNG stores them.
            const uint32_t dwAlpha = Channel(255.0 * a / (nSub * nSub));
            const uint32_t dwColor = (static_cast<uint32_t>(Channel(r / a)) << 16) |
                                     (static_cast<uint32_t>(Channel(g / a)) << 8) | Channel(b / a);
            s.SetPixel(x, y, (dwAlpha << 24) | dwColor);
        }
    }
    return s;
}

const std::vector<int>& CPictureGenerator::IconSizes()
{
    static const std::vector<int> s_anSize{16, 32, 48, 64, 128, 256};
    return s_anSize;
}
