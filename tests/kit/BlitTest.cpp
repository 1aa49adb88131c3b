/*
 * Checks the CDIB32 drawing calls on surfaces small enough to write the expected pixels out by
 * hand. Surface builds a picture from a list of colours and Pixels reads one back as a list, both
 * row by row from the top, so a whole result is compared at once. Where a list would be too long,
 * the reference is a plain Blt or the drawing rule worked out pixel by pixel. The last tests
 * change a surface between two calls, to show that what it remembers about its pixels never goes
 * stale.
 */
#include "platform/surface/CDIB32.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr uint32_t K = 0xFF00FF; // the sources' colour key

// The list must hold at least w * h colours, pixel (x, y) being entry y * w + x. Sources keep the
// default key K; the destinations pass 0.
CDIB32 Surface(int w, int h, const std::vector<uint32_t>& an, uint32_t dwKey = K)
{
    CDIB32 s;
    s.CreateSurface(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            s.SetPixel(x, y, an[static_cast<size_t>(y * w + x)]);
        }
    }
    s.SetColorKey(dwKey);
    return s;
}

std::vector<uint32_t> Pixels(const CDIB32& s)
{
    // Copies one unbroken block, so it relies on rows following each other in memory without
    // padding.
    return std::vector<uint32_t>(s.GetPtr(), s.GetPtr() + s.GetWidth() * s.GetHeight());
}
} // namespace

TEST(Blt, ColourKeyedCopyCutAtTheEdges)
{
    const CDIB32 src = Surface(3, 2, {1, K, 2, 3, 4, K});
    CDIB32 dst = Surface(4, 3, std::vector<uint32_t>(12, 9), 0);
    // At x = -1 the source's first column falls off the left edge. Its row 0 leaves K, 2 for
    // destination row 1, so only column 1 changes; its row 1 leaves 4, K for row 2, so only column
    // 0 changes.
    dst.Blt(&src, -1, 1);
    EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{9, 9, 9, 9, 9, 2, 9, 9, 4, 9, 9, 9}));
}

TEST(Blt, SourceRectangleAndClip)
{
    const CDIB32 src = Surface(3, 2, {1, 2, 3, 4, 5, 6});
    CDIB32 dst = Surface(3, 3, std::vector<uint32_t>(9, 0), 0);
    const CRect rcSrc{1, 0, 3, 2};
    const CRect rcClip{0, 0, 3, 2};
    // Right and bottom edges are exclusive. The source rectangle picks 2, 3 over 5, 6, which would
    // land on rows 1 and 2 from column 1; the clip ends before row 2, so 5 and 6 are lost.
    dst.Blt(&src, 1, 1, &rcSrc, nullptr, &rcClip);
    EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{0, 0, 0, 0, 2, 3, 0, 0, 0}));
    // A source rectangle reaching beyond the source draws only what is there.
    CDIB32 dst2 = Surface(3, 2, std::vector<uint32_t>(6, 0), 0);
    const CRect rcWide{2, 0, 5, 2};
    // Of the source columns 2 to 4 only column 2 exists, so 3 and 6 land in column 0 and the rest
    // stays 0.
    dst2.Blt(&src, 0, 0, &rcWide);
    EXPECT_EQ(Pixels(dst2), (std::vector<uint32_t>{3, 0, 0, 6, 0, 0}));
}

TEST(Blt, ScaledByPointSampling)
{
    // 4 x 4 to 2 x 2: destination (i, j) takes source (2i, 2j), keyed pixels skipped.
    const CDIB32 src = Surface(4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, K, 12, 13, 14, 15, 16});
    CDIB32 dst = Surface(3, 3, std::vector<uint32_t>(9, 0), 0);
    const CSize size{2, 2};
    // Placed at (1, 0), the four samples are 1, 3, 9 and K; the last would land on (2, 1), which
    // therefore keeps its 0.
    dst.Blt(&src, 1, 0, nullptr, &size);
    EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{0, 1, 3, 0, 9, 0, 0, 0, 0}));
    // Enlarging repeats pixels: 2 x 1 to 4 x 1.
    const CDIB32 two = Surface(2, 1, {7, 8});
    CDIB32 wide = Surface(4, 1, {0, 0, 0, 0}, 0);
    const CSize size4{4, 1};
    // Destination column i takes source column i * 2 / 4, which gives 0, 0, 1, 1.
    wide.Blt(&two, 0, 0, nullptr, &size4);
    EXPECT_EQ(Pixels(wide), (std::vector<uint32_t>{7, 7, 8, 8}));
}

TEST(BlendBlt, PerChannelTruncatedAndCapped)
{
    const CDIB32 src = Surface(3, 1, {0x40C0FF, 0xFFFFFF, K});
    CDIB32 dst = Surface(3, 1, {0x808080, 0xFFFFFF, 0x123456}, 0);
    // The first colour scales the destination and the second the source, each channel on its own.
    dst.BlendBlt(&src, 0, 0, 0x808080, 0xFF0080);
    // R: 128*128/256 + 64*255/256 = 64 + 63; G: 64 + 0; B: 64 + 255*128/256 = 64 + 127.
    EXPECT_EQ(dst.GetPixel(0, 0), 0x7F40BFu);
    EXPECT_EQ(dst.GetPixel(1, 0), 0xFF7FFEu); // R: 127 + 254 capped; G: 127 + 0; B: 127 + 127
    EXPECT_EQ(dst.GetPixel(2, 0), 0x123456u); // under the key: untouched
    CDIB32 cap = Surface(1, 1, {0xFFFFFF}, 0);
    const CDIB32 white = Surface(1, 1, {0xFFFFFF});
    // Each term is 255 * 255 / 256 = 254, and 254 + 254 = 508 must stop at 255; without the cap it
    // would carry into the next channel.
    cap.BlendBlt(&white, 0, 0, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(cap.GetPixel(0, 0), 0xFFFFFFu);
}

TEST(SubColor, ClampsEachChannelAtZero)
{
    CDIB32 s = Surface(2, 1, {0x102030, 0xFFFFFF}, 0);
    // In the first pixel red would be 0x10 - 0x20, below zero, and becomes 0 without borrowing
    // from its neighbours; green and blue lose 0x10 each.
    s.SubColor(0x201010);
    EXPECT_EQ(Pixels(s), (std::vector<uint32_t>{0x001020, 0xDFEFEF}));
    // The rectangle covers column 1 only, so the first pixel must come through unchanged while
    // 0xDF becomes 0xD0 and 0xEF becomes 0xE0.
    const CRect rc{1, 0, 2, 1};
    s.SubColor(0x0F0F0F, &rc);
    EXPECT_EQ(Pixels(s), (std::vector<uint32_t>{0x001020, 0xD0E0E0}));
}

TEST(RotoZoomBlt, AtRate65536AndAngle0ItEqualsBlt)
{
    std::vector<uint32_t> an;
    for (uint32_t i = 0; i < 15; ++i)
    {
        // Every pixel gets its own colour, so a shifted or mirrored copy would show. The added 5
        // keeps the first one apart from the background 1, and entry 7, the centre of the 5 x 3
        // picture, is the keyed hole.
        an.push_back(i == 7 ? K : 0x010000 * i + 5);
    }
    const CDIB32 src = Surface(5, 3, an);
    // Unturned and at full size, the anchor must not move the picture: each value has to land
    // where Blt puts it.
    for (int nAnchor = 0; nAnchor <= 4; ++nAnchor)
    {
        CDIB32 a = Surface(9, 6, std::vector<uint32_t>(54, 1), 0), b = a;
        a.Blt(&src, 2, 1);
        b.RotoZoomBlt(&src, nullptr, 2, 1, 0, 65536, nAnchor);
        EXPECT_EQ(Pixels(a), Pixels(b)) << "anchor " << nAnchor;
    }
}

TEST(RotoZoomBlt, Angle128IsAQuarterTurnCounterclockwise)
{
    // Two pixels A B turned about the top-left corner: B ends up above A.
    const CDIB32 src = Surface(2, 1, {0xA, 0xB});
    CDIB32 dst = Surface(20, 20, std::vector<uint32_t>(400, 0), 0);
    // With 512 steps to a turn, 128 is a quarter. The corner at (10, 10) stays put and the strip
    // that ran to the right of it now runs upwards, through rows 9 and 8.
    dst.RotoZoomBlt(&src, nullptr, 10, 10, 128, 65536, 0);
    EXPECT_EQ(dst.GetPixel(10, 9), 0xAu);
    EXPECT_EQ(dst.GetPixel(10, 8), 0xBu);
    int nDrawn = 0;
    for (uint32_t c : Pixels(dst))
    {
        // Counting the coloured pixels shows that nothing was drawn besides the two checked above.
        nDrawn += c != 0;
    }
    EXPECT_EQ(nDrawn, 2);
    // 512 is a whole turn: the same as 0.
    CDIB32 a = Surface(20, 20, std::vector<uint32_t>(400, 0), 0), b = a;
    a.RotoZoomBlt(&src, nullptr, 3, 4, 512, 65536, 4);
    b.RotoZoomBlt(&src, nullptr, 3, 4, 0, 65536, 4);
    EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(RotoZoomBlt, SizeRoundsHalvesAwayFromZeroAndClips)
{
    // 3 x 3 at half size: 1.5 rounds to 2.
    const CDIB32 src = Surface(3, 3, std::vector<uint32_t>(9, 0x777777));
    CDIB32 dst = Surface(4, 4, std::vector<uint32_t>(16, 0), 0);
    // 65536 is full size, so 32768 is half. With anchor 0 the top-left corner stays at (1, 1) and
    // the 2 x 2 result fills columns and rows 1 and 2.
    dst.RotoZoomBlt(&src, nullptr, 1, 1, 0, 32768, 0);
    EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0x777777, 0x777777, 0, 0, 0x777777,
                                                  0x777777, 0, 0, 0, 0, 0}));
    // Partly off the destination and under a clip: no write outside either.
    CDIB32 small = Surface(2, 2, std::vector<uint32_t>(4, 0), 0);
    const CRect rcClip{0, 0, 1, 2};
    // The 3 x 3 picture at (-1, -1) covers the whole 2 x 2 surface, and the clip then leaves only
    // column 0.
    small.RotoZoomBlt(&src, nullptr, -1, -1, 0, 65536, 0, &rcClip);
    EXPECT_EQ(Pixels(small), (std::vector<uint32_t>{0x777777, 0, 0x777777, 0}));
}

TEST(BurstBlt, PhasesAndTheSpreadOfTwoPieces)
{
    const CDIB32 src = Surface(8, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    CDIB32 whole = Surface(12, 6, std::vector<uint32_t>(72, 0), 0), blt = whole, none = whole;
    // The two ends of the phase range: at 256 the picture is whole and equals a Blt to the same
    // place, at 0 nothing is drawn.
    whole.BurstBlt(&src, 2, 2, 256, 1, 255);
    blt.Blt(&src, 2, 2);
    EXPECT_EQ(Pixels(whole), Pixels(blt));
    none.BurstBlt(&src, 2, 2, 0, 1, 255);
    EXPECT_EQ(Pixels(none), std::vector<uint32_t>(72, 0));

    // Phase 255: spread k = 10 - (10 * 255 >> 8) = 1. R[0..5] (seed 0, low bytes) are
    // 38 39 246 133 151 21. Piece (0,0): unit (-256, -64), offsets (38*-256 >> 16, 39*-64 >> 16)
    // = (-1, -1). Piece (4,0): unit (0, -256), offsets (0, 21*-256 >> 16) = (0, -1).
    CDIB32 dst = Surface(12, 6, std::vector<uint32_t>(72, 0), 0);
    // The right shift rounds down, not towards zero, so even a small negative product moves a
    // piece by one pixel: 38 * -256 = -9728, and -9728 >> 16 is -1.
    dst.BurstBlt(&src, 2, 2, 255, 1, 255);
    std::vector<uint32_t> anExpected(72, 0);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // The left piece goes from (2, 2) to (1, 1) and the right one from (6, 2) to (6, 1),
            // which opens a gap at column 5.
            anExpected[static_cast<size_t>((1 + y) * 12 + 1 + x)] = src.GetPixel(x, y);
            anExpected[static_cast<size_t>((1 + y) * 12 + 6 + x)] = src.GetPixel(4 + x, y);
        }
    }
    EXPECT_EQ(Pixels(dst), anExpected);
}

TEST(Blitters, FastPathsFollowThePerPixelRuleOnRandomSurfaces)
{
    // The wide paths (runs, four pixels at a time) against the rule written out per pixel,
    // on sizes that leave odd tails, with keys scattered and placements cut at every edge.
    uint32_t nSeed = 12345;
    auto Next = [&]
    {
        nSeed = nSeed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are dropped. With
        // the fixed seed every run draws the same cases, and the case number in a failure is
        // enough to find it again.
        return nSeed >> 8;
    };
    for (int nCase = 0; nCase < 200; ++nCase)
    {
        const int sw = 1 + static_cast<int>(Next() % 23), sh = 1 + static_cast<int>(Next() % 9);
        std::vector<uint32_t> anSrc, anDst;
        for (int i = 0; i < sw * sh; ++i)
        {
            // About a third of the pixels are keyed, which breaks the rows into short runs.
            anSrc.push_back(Next() % 3 == 0 ? K : Next() & 0xFFFFFF);
        }
        for (int i = 0; i < 17 * 11; ++i)
        {
            anDst.push_back(Next() & 0xFFFFFF);
        }
        const CDIB32 src = Surface(sw, sh, anSrc);
        // x runs from -10 to 19 and y from -5 to 10, so on the 17 x 11 surface a source can be cut
        // at any edge or miss it altogether.
        const int x = static_cast<int>(Next() % 30) - 10, y = static_cast<int>(Next() % 16) - 5;
        const uint32_t dr = Next() & 0xFFFFFF, sr = Next() & 0xFFFFFF;
        // Three copies of one start picture; anDst keeps the colours from before the drawing,
        // which the rule below needs.
        CDIB32 blt = Surface(17, 11, anDst, 0), blend = blt, sub = blt;
        blt.Blt(&src, x, y);
        blend.BlendBlt(&src, x, y, dr, sr);
        sub.SubColor(sr);
        for (int dy = 0; dy < 11; ++dy)
        {
            for (int dx = 0; dx < 17; ++dx)
            {
                const uint32_t d = anDst[static_cast<size_t>(dy * 17 + dx)];
                const int sx = dx - x, sy = dy - y;
                const bool bIn = sx >= 0 && sy >= 0 && sx < sw && sy < sh;
                // A place outside the source counts as keyed, so one rule, that a keyed pixel
                // leaves the destination alone, covers both cases.
                const uint32_t s = bIn ? anSrc[static_cast<size_t>(sy * sw + sx)] : K;
                uint32_t dwBlend = 0, dwSub = 0;
                for (int nShift : {16, 8, 0})
                {
                    auto c = [&](uint32_t v) { return (v >> nShift) & 0xFF; };
                    // Both products are divided before they are added; dividing the sum instead
                    // could give a result one higher.
                    dwBlend |= std::min(255u, c(d) * c(dr) / 256 + c(s) * c(sr) / 256) << nShift;
                    // Compared first, because the values are unsigned and a negative difference
                    // would wrap to a huge number.
                    dwSub |= (c(d) > c(sr) ? c(d) - c(sr) : 0) << nShift;
                }
                ASSERT_EQ(blt.GetPixel(dx, dy), s == K ? d : s) << nCase;
                ASSERT_EQ(blend.GetPixel(dx, dy), s == K ? d : dwBlend) << nCase;
                ASSERT_EQ(sub.GetPixel(dx, dy), dwSub) << nCase;
            }
        }
    }
}

TEST(Blitters, TheRunCacheFollowsWritesToTheSource)
{
    CDIB32 src = Surface(3, 1, {1, K, 2});
    CDIB32 dst = Surface(3, 1, {0, 0, 0}, 0);
    dst.Blt(&src, 0, 0);
    EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{1, 0, 2}));
    // The write must come after a first draw, since only then could remembered runs be out of
    // date. The next Blt has to show the 7 where the key was.
    src.SetPixel(1, 0, 7);
    dst.Blt(&src, 0, 0);
    EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{1, 7, 2}));
    // Now a write through the raw pointer and a new key together: K becomes an ordinary colour and
    // is drawn, while the 2 is skipped.
    src.GetPtr()[0] = K;
    src.SetColorKey(2);
    CDIB32 dst2 = Surface(3, 1, {0, 0, 0}, 0);
    dst2.Blt(&src, 0, 0);
    EXPECT_EQ(Pixels(dst2), (std::vector<uint32_t>{K, 7, 0}));
}

TEST(Blit, AClearAfterDrawingLeavesNoPixelOfWhatWasDrawn)
{
    // The clear skips what it knows to be clear already; every way of drawing must say what
    // it drew, or the clear must not skip.
    CDIB32 s, sprite;
    s.CreateSurface(16, 12);
    sprite.CreateSurface(4, 4);
    sprite.Clear(0x00FF00);
    sprite.SetPixel(0, 0, 0xFF00FF);
    sprite.SetColorKey(0xFF00FF);
    // Reads with GetPixel because it also runs between the drawing and the clear: fetching the
    // writable pointer there could itself make the surface forget what it knows and hide a drawing
    // call that failed to report.
    auto AllAre = [&](uint32_t dw)
    {
        for (int y = 0; y < s.GetHeight(); ++y)
        {
            for (int x = 0; x < s.GetWidth(); ++x)
            {
                if (s.GetPixel(x, y) != dw)
                {
                    return false;
                }
            }
        }
        return true;
    };
    const CSize size{8, 6};
    const CRect rcPart{3, 3, 9, 7};
    const struct
    {
        const char* lpName;
        std::function<void()> draw;
    } aCase[] = {
        {"Blt", [&] { s.Blt(&sprite, 2, 3); }},
        {"Blt clipped at the edge", [&] { s.Blt(&sprite, 14, 10); }},
        {"scaled Blt", [&] { s.Blt(&sprite, 1, 1, nullptr, &size); }},
        {"BlendBlt", [&] { s.BlendBlt(&sprite, 5, 5, 0x808080, 0x808080); }},
        {"RotoZoomBlt", [&] { s.RotoZoomBlt(&sprite, nullptr, 6, 4, 64, 65536 * 2, 4); }},
        {"BurstBlt", [&] { s.BurstBlt(&sprite, 3, 3, 100, 1, 255); }},
        {"SubColor",
         [&]
         {
             // Over black SubColor alone would change nothing, as every channel is already 0, so a
             // lighter patch is laid down first.
             s.Clear(0x808080, &rcPart);
             s.SubColor(0x101010);
         }},
        {"partial Clear", [&] { s.Clear(0x123456, &rcPart); }},
        {"SetPixel", [&] { s.SetPixel(15, 11, 0xFFFFFF); }},
        {"a write through GetPtr", [&] { s.GetPtr()[7] = 0xABCDEF; }},
        {"six hundred pixels",
         [&]
         {
             // The 600 writes outnumber the surface's 192 pixels, yet hit only 48 different ones,
             // because the pair (i % 16, i % 12) repeats after 48 steps.
             for (int i = 0; i < 600; ++i)
                 s.SetPixel(i % 16, i % 12, 0x010203);
         }},
    };
    for (const uint32_t dwColor : {0u, 0x202020u})
    {
        for (const auto& c : aCase)
        {
            // This clear sets up the known state, and the one after the drawing, to the same
            // colour, is the one that may skip pixels. The check in between guards against a case
            // that passes because it drew nothing.
            s.Clear(dwColor);
            c.draw();
            EXPECT_FALSE(AllAre(dwColor)) << c.lpName << ": drew nothing, so proves nothing";
            s.Clear(dwColor);
            EXPECT_TRUE(AllAre(dwColor)) << c.lpName << " over " << dwColor;
        }
    }
    // A clear to another colour clears everything, whatever was known.
    s.Clear(0);
    s.Blt(&sprite, 0, 0);
    // The pixels around the sprite are known to hold 0, which must not count as clear when the
    // colour is 0x0000FF.
    s.Clear(0x0000FF);
    EXPECT_TRUE(AllAre(0x0000FF));
}
