/*
 * Checks how text is measured, cut to its limits, rendered and laid over a frame. The size a font
 * reports drives the rest: a text surface is made to exactly that size, and the overlay case
 * samples the screen area such a text covers. The cases need a font face and are skipped with the
 * loader's error when there is none. The overlay case also installs a fake host before it sets up
 * the screen.
 */
#include "platform/screen/CDIBDraw.h"
#include "platform/text/CFontFace.h"
#include "platform/text/CTextOverlay.h"
#include "platform/text/CTextSurface.h"
#include "tests/CFakeHost.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
struct TextTest : ::testing::Test
{
    void SetUp() override
    {
        if (!CFontFace::Get())
        {
            GTEST_SKIP() << CFontFace::GetError();
        }
    }
};
} // namespace

TEST_F(TextTest, GetSizeAddsRoomForTheShadow)
{
    CFont font;
    // Starting at -1 lets the zeros below prove that both values were written; empty text measures
    // 0 by 0, with no room added for a shadow.
    int w = -1, h = -1;
    font.GetSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(font.GetHeight(), 16);
    EXPECT_EQ(font.GetPitch(), 20);
    EXPECT_EQ(font.GetWeight(), 300);
    EXPECT_EQ(font.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(font.GetShadowColor(), 0x808080u);

    // Half-width Latin letters are half the cell: 10 pixels at 20.
    font.SetSize(20);
    font.SetText("AB");
    font.GetSize(w, h);
    EXPECT_EQ(w, 20 + 3);
    EXPECT_EQ(h, 20 + 3);
    // The widest line sets the width and the heights add up: ABCD is 4 * 10 = 40, two lines are 2
    // * 20 = 40, and the 3 pixels are added once, not per line.
    font.SetText("AB\nABCD");
    font.GetSize(w, h);
    EXPECT_EQ(w, 40 + 3);
    EXPECT_EQ(h, 20 + 20 + 3);
    // A synthesised bold is one pixel wider per character.
    font.SetWeight(700);
    // The format is expanded before measuring: STAGE10 has 7 characters of 10 + 1 pixels, so 77 +
    // 3 = 80.
    font.SetText("STAGE%d", 10);
    font.GetSize(w, h);
    EXPECT_EQ(w, 7 * 11 + 3);
    // Full-width characters take the whole cell.
    font.SetWeight(400);
    font.SetText("%s", "←→");
    font.GetSize(w, h);
    EXPECT_EQ(w, 40 + 3);
}

TEST_F(TextTest, SetTextIsBounded)
{
    CFont font;
    std::string strLong(600, 'x');
    font.SetText("%s", strLong.c_str());
    EXPECT_EQ(font.GetText().size(), CFont::kMaxLine);
    // Three lines and two breaks, 702 bytes together, to test the limit on the whole text besides
    // the one on a line.
    std::string strLines =
        std::string(100, 'a') + "\n" + std::string(300, 'b') + "\n" + std::string(300, 'c');
    font.SetText("%s", strLines.c_str());
    EXPECT_LE(font.GetText().size(), CFont::kMaxText);
    // Never cut inside a character: 100 three-byte characters on one line.
    std::string strKana;
    for (int i = 0; i < 100; ++i)
    {
        strKana += "ス";
    }
    font.SetText("%s", strKana.c_str());
    EXPECT_EQ(font.GetText().size(), 255u); // 85 whole characters
}

TEST_F(TextTest, UpdateTextMakesAKeyedSurfaceOfExactlyTheMeasuredSize)
{
    CTextSurface text;
    text.GetFont()->SetText("STAGE 1 START ARE YOU READY?");
    text.GetFont()->SetSize(30);
    text.GetFont()->SetWeight(700);
    // A colour reference keeps red in the low byte, while the surface's pixels keep it in the high
    // one, so this value is read back as 0x00FFFF below.
    text.GetFont()->SetColor(0xFFFF00); // cyan as a colour reference
    ASSERT_EQ(text.UpdateText(), 0);
    int w, h;
    text.GetFont()->GetSize(w, h);
    EXPECT_EQ(text.GetWidth(), w);
    EXPECT_EQ(text.GetHeight(), h);
    EXPECT_EQ(h, 33);
    EXPECT_EQ(text.GetColorKey(), 0u);
    std::set<uint32_t> setColors;
    for (int y = 0; y < text.GetHeight(); ++y)
    {
        for (int x = 0; x < text.GetWidth(); ++x)
        {
            setColors.insert(text.GetPixel(x, y));
        }
    }
    // Exactly three colours: the key, the text and the default shadow. Smoothed edges would add
    // blends with the key colour, which keyed drawing would not leave out.
    EXPECT_EQ(setColors, (std::set<uint32_t>{0x000000, 0x00FFFF, 0x808080}));

    CTextSurface empty;
    empty.UpdateText();
    EXPECT_EQ(empty.GetWidth(), 1);
    EXPECT_EQ(empty.GetHeight(), 1);
}

TEST_F(TextTest, OverlaysDrawOverTheFrameWhileTheyExist)
{
    CFakeHost host;
    CHost::SetCurrent(&host);
    CDIBDraw screen;
    screen.SetDisplayMode(false, 0, 0, 0);
    {
        // The overlays are not handed the screen: making one adds it to the screen's layers, and
        // the end of this block takes both off again.
        CTextOverlay layer;
        CTextOverlay blank;
        EXPECT_EQ(screen.GetLayers().size(), 2u);
        layer.GetFont()->SetText("GAME");
        layer.SetPos(100, 50);
        screen.Clear();
        screen.Present();
        // White text with its grey shadow at +2, +2, drawn over the scene's picture.
        std::set<uint32_t> setColors;
        // At the default size GAME is 4 * 8 + 3 = 35 wide and 16 + 3 = 19 high, so this area holds
        // the whole text and some black beside it.
        for (int y = 50; y < 50 + 19; ++y)
        {
            for (int x = 100; x < 100 + 43; ++x)
            {
                setColors.insert(screen.GetSecondary()->GetPixel(x, y));
            }
        }
        EXPECT_EQ(setColors, (std::set<uint32_t>{0x000000, 0xFFFFFF, 0x808080}));
        EXPECT_EQ(screen.GetSecondary()->GetPixel(99, 49), 0u);
    }
    EXPECT_TRUE(screen.GetLayers().empty());
    screen.Clear();
    screen.Present();
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            ASSERT_EQ(screen.GetSecondary()->GetPixel(x, y), 0u);
        }
    }
    EXPECT_EQ(host.m_nPresents, 2);
    CHost::SetCurrent(nullptr);
}
