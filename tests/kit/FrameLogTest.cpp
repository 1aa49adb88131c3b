#include "platform/screen/CFrameLog.h"
#include "platform/surface/CDIB32.h"
#include "platform/text/CFont.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
constexpr int W = 64, H = 48;
constexpr uint32_t K = 0xFF00FF;

uint32_t g_nSeed = 1;
uint32_t Next()
{
    g_nSeed = g_nSeed * 1103515245u + 12345u;
    return g_nSeed >> 8;
}
int Below(int n)
{
    return static_cast<int>(Next() % static_cast<uint32_t>(n));
}

void Randomise(CDIB32& s, int w, int h)
{
    s.CreateSurface(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            s.SetPixel(x, y, Next() % 3 == 0 ? K : Next() & 0xFFFFFF);
        }
    }
    s.SetColorKey(K);
}

std::vector<uint32_t> Pixels(const CDIB32& s)
{
    return std::vector<uint32_t>(s.GetPtr(), s.GetPtr() + s.GetWidth() * s.GetHeight());
}

// One call of a frame, drawn the same way on both surfaces; most stay put from frame to frame.
struct CCall
{
    int nKind = 0;
    int x = 0, y = 0;
    int nSource = 0;
    int nParam = 0;
    CRect rc;
    void Move()
    {
        x += Below(5) - 2;
        y += Below(5) - 2;
        nParam += Below(3) - 1;
    }
};

void Draw(CDIB32& dst, const CCall& c, CDIB32* apSrc, const CFont& font)
{
    const CDIB32* lpSrc = &apSrc[c.nSource];
    const CRect rcPart{1, 1, 6, 5};
    const CSize size{9 + (c.nParam & 7), 7};
    switch (c.nKind)
    {
    case 0:
        dst.Blt(lpSrc, c.x, c.y);
        break;
    case 1:
        dst.Blt(lpSrc, c.x, c.y, &rcPart, nullptr, &c.rc);
        break;
    case 2:
        dst.Blt(lpSrc, c.x, c.y, nullptr, &size);
        break;
    case 3:
        dst.BlendBlt(lpSrc, c.x, c.y, 0x808080, 0x40C0FF);
        break;
    case 4:
        dst.SubColor(0x102030, &c.rc);
        break;
    case 5:
        dst.RotoZoomBlt(lpSrc, nullptr, c.x, c.y, c.nParam * 8, 40000 + c.nParam * 1000, 4);
        break;
    case 6:
        dst.BurstBlt(lpSrc, c.x, c.y, 200 + c.nParam, 1, 255);
        break;
    case 7:
        dst.Clear(0x334455, &c.rc);
        break;
    default:
        font.Draw(dst, c.x, c.y);
        break;
    }
}
} // namespace

TEST(FrameLog, EveryFrameHasThePixelsOfDrawingAtOnceAndSaysWhereItChanged)
{
    // A frame is a whole clear and a list of calls, most as in the frame before. Drawn on a
    // plain surface and on one with a log, the pixels must agree after every frame, and every
    // pixel that changed since the last frame shown must lie in a rectangle the log reports,
    // whatever happens between and within frames: sources written after they were drawn,
    // a colour key changed, a source gone before the frame is shown, frames never shown,
    // pixels written directly.
    g_nSeed = 2024;
    CDIB32 aSrc[3];
    Randomise(aSrc[0], 7, 6);
    Randomise(aSrc[1], 12, 9);
    Randomise(aSrc[2], 5, 5);
    CFont font;
    font.SetSize(12);
    font.SetText("A1");
    CDIB32 now, kept;
    now.CreateSurface(W, H);
    kept.CreateSurface(W, H);
    CFrameLog log(kept);
    kept.SetLog(&log);
    std::vector<CCall> aCall;
    for (int i = 0; i < 14; ++i)
    {
        CCall c;
        c.nKind = i % 9;
        c.x = Below(W + 10) - 5;
        c.y = Below(H + 10) - 5;
        c.nSource = Below(3);
        const int l = Below(W), t = Below(H);
        c.rc = CRect{l, t, l + 4 + Below(20), t + 4 + Below(16)};
        aCall.push_back(c);
    }
    std::vector<uint32_t> anLast = Pixels(now);
    log.Shown();
    for (int nFrame = 0; nFrame < 400; ++nFrame)
    {
        for (CCall& c : aCall)
        {
            if (Below(4) == 0)
            {
                c.Move();
            }
        }
        if (Below(25) == 0) // a call more or less: the lists no longer line up
        {
            aCall.push_back(aCall[static_cast<size_t>(Below(static_cast<int>(aCall.size())))]);
        }
        else if (Below(25) == 0 && aCall.size() > 4)
        {
            aCall.erase(aCall.begin() + Below(static_cast<int>(aCall.size())));
        }
        const uint32_t dwBack = Below(40) == 0 ? 0x000010 : 0;
        // Now and then a frame that keeps the last picture and draws only over it, as the
        // play scene does under its message.
        const bool bOver = Below(12) == 0;
        if (!bOver)
        {
            for (CDIB32* lpDst : {&now, &kept})
            {
                lpDst->Clear(dwBack);
            }
        }
        for (size_t i = bOver ? aCall.size() - 3 : 0; i < aCall.size(); ++i)
        {
            for (CDIB32* lpDst : {&now, &kept})
            {
                Draw(*lpDst, aCall[i], aSrc, font);
            }
            if (i == 3 && Below(10) == 0)
            {
                aSrc[0].SetPixel(Below(7), Below(6), Next() & 0xFFFFFF); // after being drawn
            }
            if (i == 5 && Below(15) == 0)
            {
                aSrc[1].SetColorKey(Below(2) ? K : aSrc[1].GetPixel(0, 0));
            }
        }
        if (Below(12) == 0)
        {
            CDIB32 tmp;
            Randomise(tmp, 6, 4);
            const int x = Below(W), y = Below(H);
            for (CDIB32* lpDst : {&now, &kept})
            {
                lpDst->Blt(&tmp, x, y);
            }
        } // tmp is gone before the frame is shown
        if (Below(20) == 0)
        {
            const int x = Below(W), y = Below(H);
            now.SetPixel(x, y, 0xABCDEF);
            kept.SetPixel(x, y, 0xABCDEF);
        }
        if (Below(8) == 0)
        {
            continue; // a frame nobody looks at
        }
        const std::vector<uint32_t> anNow = Pixels(now);
        ASSERT_EQ(Pixels(kept), anNow) << "frame " << nFrame;
        const std::vector<CRect> aChanged = kept.GetChanged();
        for (size_t i = 0; i < aChanged.size(); ++i)
        {
            for (size_t j = 0; j < i; ++j)
            {
                ASSERT_FALSE(Overlap(aChanged[i], aChanged[j])) << "frame " << nFrame;
            }
        }
        for (int y = 0; y < H; ++y)
        {
            for (int x = 0; x < W; ++x)
            {
                const size_t i = static_cast<size_t>(y * W + x);
                if (anNow[i] == anLast[i])
                {
                    continue;
                }
                bool bSaid = false;
                for (const CRect& rc : aChanged)
                {
                    bSaid = bSaid || (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom);
                }
                ASSERT_TRUE(bSaid)
                    << "frame " << nFrame << ": (" << x << ", " << y << ") changed unannounced";
            }
        }
        log.Shown();
        anLast = anNow;
    }
}

TEST(FrameLog, AFrameLikeTheLastChangesNothingAndAMovedSpriteOnlyItsTwoPlaces)
{
    CDIB32 sprite, screen;
    sprite.CreateSurface(4, 4);
    sprite.Clear(0x00FF00);
    screen.CreateSurface(100, 80);
    CFrameLog log(screen);
    screen.SetLog(&log);
    auto Frame = [&](int x)
    {
        screen.Clear();
        screen.Blt(&sprite, x, 10);
        screen.Blt(&sprite, 50, 50);
    };
    Frame(10);
    log.Shown();
    Frame(10);
    EXPECT_TRUE(screen.GetChanged().empty());
    log.Shown();
    Frame(12);
    ASSERT_EQ(screen.GetChanged().size(), 1u);
    EXPECT_EQ(screen.GetChanged()[0], (CRect{10, 10, 16, 14}));
    EXPECT_EQ(screen.GetPixel(11, 11), 0u);
    EXPECT_EQ(screen.GetPixel(15, 13), 0x00FF00u);
    // Surfaces without a log say nothing of what changed: all of it may have.
    EXPECT_EQ(sprite.GetChanged(), (std::vector<CRect>{CRect{0, 0, 4, 4}}));
    // Nor does a log once the pixels were written behind its back, until a whole clear.
    log.Shown();
    screen.SetPixel(1, 1, 0xFFFFFF);
    screen.Blt(&sprite, 12, 10);
    EXPECT_EQ(screen.GetChanged(), (std::vector<CRect>{screen.GetRect()}));
    log.Shown();
    Frame(12);
    EXPECT_EQ(screen.GetChanged(), (std::vector<CRect>{screen.GetRect()})) << "shown unknown";
    log.Shown();
    Frame(12);
    EXPECT_TRUE(screen.GetChanged().empty());
}

TEST(FrameLog, TextRedrawnOverALeftPictureChangesNothingAfterTheFirstFrame)
{
    // The play scene's failure: the field is left as it is, and the text layers are drawn over
    // it every frame. The message's first frame changes its place; later ones change nothing,
    // and the log does not grow with them (past 4096 calls it would give up: everything).
    CDIB32 sprite, screen;
    sprite.CreateSurface(4, 4);
    sprite.Clear(0x00FF00);
    screen.CreateSurface(100, 80);
    CFrameLog log(screen);
    screen.SetLog(&log);
    CFont status, message;
    status.SetText("S1");
    message.SetText("FAILED");
    screen.Clear();
    screen.Blt(&sprite, 10, 10);
    status.Draw(screen, 2, 2);
    log.Shown();
    message.Draw(screen, 20, 40);
    status.Draw(screen, 2, 2);
    ASSERT_FALSE(screen.GetChanged().empty());
    const std::vector<uint32_t> anFirst = Pixels(screen);
    for (int i = 0; i < 5000; ++i)
    {
        log.Shown();
        status.SetText("S1"); // set again to the same text: the same font
        status.Draw(screen, 2, 2);
        message.Draw(screen, 20, 40);
        ASSERT_TRUE(screen.GetChanged().empty()) << "frame " << i;
    }
    EXPECT_EQ(Pixels(screen), anFirst);
    // A blend is not a copy: drawn again, it does change the picture.
    log.Shown();
    screen.BlendBlt(&sprite, 50, 50, 0x808080, 0x808080);
    log.Shown();
    screen.BlendBlt(&sprite, 50, 50, 0x808080, 0x808080);
    // On black: 255 * 128 / 256 = 127 once, then 127 * 128 / 256 + 127 = 190.
    EXPECT_EQ(screen.GetPixel(51, 51), 0x00BE00u);
    EXPECT_EQ(screen.GetChanged(), (std::vector<CRect>{CRect{50, 50, 54, 54}}));
    // A text changed to something else and back is drawn and reported again.
    log.Shown();
    status.SetText("S2");
    status.SetText("S1");
    status.Draw(screen, 2, 2);
    EXPECT_FALSE(screen.GetChanged().empty());
}

TEST(FrameLog, EveryBlitOfTheScreenOntoItselfMakesTheWholeScreenChanged)
{
    // It reads pixels outside the bounds it writes: no list of calls can say what it wrote.
    // What it draws is what drawing a copy of the screen would.
    const struct
    {
        const char* lpName;
        std::function<void(CDIB32&, const CDIB32*)> draw;
    } aCase[] = {
        {"copy", [](CDIB32& d, const CDIB32* s) { d.Blt(s, 3, 2); }},
        {"scaled",
         [](CDIB32& d, const CDIB32* s)
         {
             const CSize size{20, 9};
             d.Blt(s, 3, 2, nullptr, &size);
         }},
        {"blend", [](CDIB32& d, const CDIB32* s) { d.BlendBlt(s, 3, 2, 0x808080, 0x808080); }},
        {"rotate and zoom",
         [](CDIB32& d, const CDIB32* s) { d.RotoZoomBlt(s, nullptr, 3, 2, 16, 65536, 4); }},
        {"burst", [](CDIB32& d, const CDIB32* s) { d.BurstBlt(s, 3, 2, 200, 1, 255); }},
    };
    for (const auto& c : aCase)
    {
        CDIB32 screen;
        screen.CreateSurface(40, 30);
        CFrameLog log(screen);
        screen.SetLog(&log);
        auto Picture = [](CDIB32& s)
        {
            const CRect rcBox{5, 5, 20, 12};
            s.Clear(0x102030);
            s.Clear(0xFFFFFF, &rcBox);
        };
        Picture(screen);
        log.Shown();
        Picture(screen);
        ASSERT_TRUE(screen.GetChanged().empty()) << c.lpName;
        log.Shown();
        Picture(screen);
        CDIB32 want(screen);
        const CDIB32 before(screen);
        c.draw(screen, &screen);
        c.draw(want, &before);
        EXPECT_EQ(screen.GetChanged(), (std::vector<CRect>{screen.GetRect()})) << c.lpName;
        EXPECT_EQ(Pixels(screen), Pixels(want)) << c.lpName;
    }
}
