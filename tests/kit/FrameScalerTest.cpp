/*
 * Checks how a 640 x 480 frame is scaled into a larger pixel buffer, at whole scales and with the
 * aspect fit. Both tests follow the same order: set the placement, clear the bars, draw the full
 * frame once, then draw again after changing some pixels. The scaler remembers what it drew, so
 * later calls are judged by the rectangle they return or by comparison with a fresh full drawing.
 * CTarget supplies the buffer, Noise a repeatable frame.
 */
#include "platform/host/sdl/CFrameScaler.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr int kW = 640, kH = 480;

size_t At(int x, int y, int nPitch = kW)
{
    return static_cast<size_t>(y) * static_cast<size_t>(nPitch) + static_cast<size_t>(x);
}

// A screen buffer filled with a colour that is neither black nor expected, so pixels left undrawn
// show up. px points into an, so a copied CTarget would still draw into the first one's memory.
struct CTarget
{
    std::vector<uint32_t> an;
    CFrameScaler::CPixels px;
    CTarget(int nW, int nH) : an(static_cast<size_t>(nW) * static_cast<size_t>(nH), 0xABCDEFu)
    {
        px = {an.data(), nW, nW, nH};
    }
    // The leading :: picks the index helper above; plain At would find this member instead.
    uint32_t At(int x, int y) const { return an[::At(x, y, px.nPitch)]; }
};

std::vector<uint32_t> Noise(uint32_t nSeed)
{
    std::vector<uint32_t> a(kW * kH);
    for (auto& c : a)
    {
        nSeed = nSeed * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and keeps a 24-bit
        // colour.
        c = (nSeed >> 8) & 0xFFFFFFu;
    }
    return a;
}
} // namespace

TEST(FrameScaler, WholeScalesAreExactBlocksWithBlackBarsAndOnlyWhatChangedIsRedrawn)
{
    for (int s : {1, 2, 3, 4, 5})
    {
        // The spare 40 and 20 pixels leave bars of 20 at each side and 10 above and below.
        const int nW = kW * s + 40, nH = kH * s + 20;
        CTarget t(nW, nH);
        CFrameScaler scaler;
        scaler.SetPlacement(kW, kH, {20, 10, kW * s, kH * s});
        std::vector<uint32_t> frame = Noise(7);
        scaler.ClearBars(t.px);
        scaler.Draw(frame.data(), kW, {0, 0, kW, kH}, t.px, true);
        // A later frame: a few pixels change inside a large rectangle the log gave.
        frame[At(200, 100)] ^= 0xFFFFFFu;
        frame[At(250, 300)] ^= 0x00FF00u;
        const CFrameScaler::CRect rc = scaler.Draw(frame.data(), kW, {150, 50, 300, 300}, t.px);
        // The result bounds the two changed pixels, not the rectangle passed in: x 200 to 250 and
        // y 100 to 300 make 51 x 201 game pixels. At scale 2 that is {420, 210, 102, 402}.
        EXPECT_EQ(rc, (CFrameScaler::CRect{20 + 200 * s, 10 + 100 * s, 51 * s, 201 * s})) << s;
        // Nothing changed: nothing drawn.
        EXPECT_EQ(scaler.Draw(frame.data(), kW, {0, 0, kW, kH}, t.px).w, 0) << s;
        // Stops both loops at the first wrong pixel, so a fault prints one message rather than
        // thousands.
        bool bOk = true;
        for (int y = 0; y < nH && bOk; ++y)
        {
            for (int x = 0; x < nW && bOk; ++x)
            {
                const bool bIn = x >= 20 && x < 20 + kW * s && y >= 10 && y < 10 + kH * s;
                const uint32_t nWant = bIn ? frame[At((x - 20) / s, (y - 10) / s)] : 0u;
                bOk = t.At(x, y) == nWant;
                EXPECT_EQ(t.At(x, y), nWant) << "scale " << s << " at " << x << ", " << y;
            }
        }
    }
}

TEST(FrameScaler, TheAspectFitKeepsEveryGamePixelsSizeWithinOneScreenPixel)
{
    // 1366 x 768: 1024 x 768 in the middle, 1.6 screen pixels to a game pixel.
    const CFrameScaler::CRect rcPlace{171, 0, 1024, 768};
    // 1.6 is 8 / 5, so the way columns fall on screen pixels repeats every five; 0 to 4 cover each
    // case, and 639 is the right edge.
    for (int i : {0, 1, 2, 3, 4, 5, 317, 639})
    {
        std::vector<uint32_t> frame(kW * kH, 0);
        for (int y = 0; y < kH; ++y)
        {
            frame[At(i, y)] = 0xFFFFFFu; // one white column
        }
        CTarget t(1366, 768);
        CFrameScaler scaler;
        scaler.SetPlacement(kW, kH, rcPlace);
        scaler.ClearBars(t.px);
        scaler.Draw(frame.data(), kW, {0, 0, kW, kH}, t.px, true);
        int nLit = 0, nSum = 0;
        for (int x = 0; x < 1366; ++x)
        {
            const int v = static_cast<int>(t.At(x, 400) & 0xFF);
            nLit += v > 0;
            nSum += v;
            EXPECT_EQ(t.At(x, 400), static_cast<uint32_t>(v) * 0x010101u)
                << "grey, no colour fringe";
        }
        EXPECT_LE(nLit, 3) << "column " << i;
        // Brightness adds up to the width covered: column 1 spans 1.6 to 3.2 and lights three
        // pixels by 0.4, 1 and 0.2, together 1.6.
        EXPECT_NEAR(nSum / 255.0, 1.6, 0.05) << "column " << i;
    }
    // Drawn in pieces as frames change, the picture is what one whole drawing gives.
    CTarget whole(1366, 768), pieces(1366, 768);
    // One scaler for each target, as each remembers its own last frame.
    CFrameScaler a, b;
    a.SetPlacement(kW, kH, rcPlace);
    b.SetPlacement(kW, kH, rcPlace);
    std::vector<uint32_t> frame = Noise(3);
    b.ClearBars(pieces.px);
    b.Draw(frame.data(), kW, {0, 0, kW, kH}, pieces.px, true);
    for (int y = 200; y < 260; ++y)
    {
        for (int x = 100; x < 180; ++x)
        {
            frame[At(x, y)] = 0x123456u;
        }
    }
    // The rectangle is 10 pixels wider than the changed block on each side, as a log may report
    // more than changed.
    b.Draw(frame.data(), kW, {90, 190, 100, 80}, pieces.px);
    a.ClearBars(whole.px);
    a.Draw(frame.data(), kW, {0, 0, kW, kH}, whole.px, true);
    EXPECT_EQ(whole.an, pieces.an);
}
