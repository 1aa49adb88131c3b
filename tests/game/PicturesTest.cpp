/*
 * Compares the committed pictures, installer art and icons byte by byte with what the generators
 * produce now, then checks the layout that the game's drawing code counts on. Generated files go
 * to a temporary directory, so the source tree is only read. The layout test loads the committed
 * bitmaps and measures their visible pixels, those that differ from the colour key. A last test
 * reads the main window's options without opening a window.
 */
#include "platform/surface/CDIB32.h"
#include "tests/CTempDir.h"
#include "tools/headless/CPngWriter.h"
#include "tools/picgen/CBmpWriter.h"
#include "tools/picgen/CInstallerArt.h"
#include "tools/picgen/CPictureGenerator.h"

#include <gtest/gtest.h>

namespace
{
const std::string kData = std::string(STARCATCH_SOURCE_DIR) + "/data/";

struct CBox
{
    // The bounds start inside out, so the first visible pixel sets all four. An area with nothing
    // visible keeps l greater than r and a count of 0.
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1; // inclusive bounds of visible pixels
    int nCount = 0;
};

// Scans rc with right and bottom exclusive, while the box it returns is inclusive: a filled area
// from 0 to 64 gives l = 0 and r = 63.
CBox Visible(const CDIB32& s, const CRect& rc)
{
    CBox box;
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            if (s.GetPixel(x, y) != s.GetColorKey())
            {
                box.l = std::min(box.l, x);
                box.r = std::max(box.r, x);
                box.t = std::min(box.t, y);
                box.b = std::max(box.b, y);
                ++box.nCount;
            }
        }
    }
    return box;
}
} // namespace

TEST(Pictures, GeneratorReproducesTheCommittedFiles)
{
    CTempDir dir;
    for (const auto& p : CPictureGenerator::MakeAll())
    {
        ASSERT_TRUE(CBmpWriter::Write(dir.File(p.lpName), p.surface));
        CTempDir dummy;
        std::ifstream committed(kData + p.lpName, std::ios::binary);
        std::stringstream ss;
        // A file that cannot be opened leaves the string empty, so a missing picture fails the
        // comparison below just as a changed one does.
        ss << committed.rdbuf();
        // Compared as a plain bool, so a mismatch prints the hint and not the bytes of both files.
        EXPECT_TRUE(ss.str() == dir.Read(p.lpName))
            << p.lpName << " differs from the generator's output: run starcatch-picgen data";
    }
}

TEST(Pictures, GeneratorReproducesTheCommittedInstallerPictures)
{
    CTempDir dir;
    for (const auto& p : CInstallerArt::MakeAll())
    {
        ASSERT_TRUE(CBmpWriter::Write(dir.File(p.lpName), p.surface));
        std::ifstream committed(
            std::string(STARCATCH_SOURCE_DIR) + "/packaging/windows/" + p.lpName, std::ios::binary);
        std::stringstream ss;
        ss << committed.rdbuf();
        EXPECT_TRUE(ss.str() == dir.Read(p.lpName))
            << p.lpName
            << " differs from the generator's output: run starcatch-picgen --installer "
               "packaging/windows";
    }
    // The sizes NSIS's pages show unscaled.
    EXPECT_EQ(CInstallerArt::MakeWelcome().GetWidth(), 164);
    EXPECT_EQ(CInstallerArt::MakeWelcome().GetHeight(), 314);
    EXPECT_EQ(CInstallerArt::MakeHeader().GetWidth(), 150);
    EXPECT_EQ(CInstallerArt::MakeHeader().GetHeight(), 57);
}

TEST(Pictures, GeneratorReproducesTheCommittedIcons)
{
    CTempDir dir;
    for (int nSize : CPictureGenerator::IconSizes())
    {
        const std::string strName = "starcatch-" + std::to_string(nSize) + ".png";
        const CDIB32 icon = CPictureGenerator::MakeIcon(nSize);
        // Icons keep their alpha channel and have no colour key, hence PNG here and not the bitmap
        // writer of the other pictures.
        ASSERT_TRUE(CPngWriter::WriteWithAlpha(dir.File(strName), icon.GetPtr(), nSize, nSize));
        std::ifstream committed(std::string(STARCATCH_SOURCE_DIR) + "/packaging/icons/" + strName,
                                std::ios::binary);
        std::stringstream ss;
        ss << committed.rdbuf();
        EXPECT_TRUE(ss.str() == dir.Read(strName))
            << strName
            << " differs from the generator's output: run starcatch-picgen --icons packaging/icons";
        // Transparent corners, an opaque middle.
        EXPECT_EQ(icon.GetPixel(0, 0) >> 24, 0u) << nSize;
        EXPECT_EQ(icon.GetPixel(nSize / 2, nSize / 2) >> 24, 255u) << nSize;
    }
}

TEST(Pictures, KeyColourAndCells)
{
    CDIB32 ball, star, title;
    ASSERT_EQ(ball.Load(kData + "ball.bmp"), 0) << ball.GetLastError();
    ASSERT_EQ(star.Load(kData + "star.bmp"), 0) << star.GetLastError();
    ASSERT_EQ(title.Load(kData + "title.bmp"), 0) << title.GetLastError();
    for (const CDIB32* s : {&ball, &star, &title})
    {
        // The key has to match the generator's constant and may not be 0, or plain black pixels
        // would vanish as transparent.
        EXPECT_EQ(s->GetColorKey(), CPictureGenerator::kKey);
        EXPECT_NE(s->GetColorKey(), 0u);
    }
    // The ball fills its 64 x 64 box symmetrically, so its centre is at +32, +32.
    const CBox b = Visible(ball, CRect{0, 0, 64, 64});
    EXPECT_GT(b.nCount, 2000);
    // Mirrored bounds add up to 63: a left edge at 1 needs a right edge at 62. A ball off by one
    // pixel would shift its centre away from 32.
    EXPECT_EQ(b.l, 63 - b.r);
    EXPECT_EQ(b.t, 63 - b.b);
    // The second cell spans columns 64 to 126, one less than the ball's 64, so column 127 has to
    // stay empty.
    const CBox s = Visible(ball, CRect{64, 0, 127, 64});
    EXPECT_GT(s.nCount, 500);
    EXPECT_EQ(Visible(ball, CRect{127, 0, 128, 64}).nCount, 0); // outside the 63-wide cell
    // Sixteen twinkle cells, each visible, none spilling over the 12-pixel pitch.
    for (int nRow = 0; nRow < 4; ++nRow)
    {
        for (int nCol = 0; nCol < 4; ++nCol)
        {
            // Each cell uses 11 of the 12 columns. The twelfth is tested on its own below, because
            // a pixel there would lie in the gap between two neighbouring cells.
            EXPECT_GT(
                Visible(star, CRect{12 * nCol, 12 * nRow, 12 * nCol + 11, 12 * nRow + 11}).nCount,
                4);
            EXPECT_EQ(
                Visible(star, CRect{12 * nCol + 11, 12 * nRow, 12 * nCol + 12, 12 * nRow + 12})
                    .nCount,
                0);
        }
    }
    // Centred at y = 100 the logo stays above the menu at y = 300 and fits the screen.
    EXPECT_LE(title.GetWidth(), 640);
    // Leaves the logo at most 199 rows, so its last one is above row 300.
    EXPECT_LT(100 + title.GetHeight(), 300);
    EXPECT_GT(Visible(title, title.GetRect()).nCount, 10000);
}

#include "Starcatch/CMainWindow.h"

namespace
{
// Makes FillWindowOptions callable from the test, so the options can be checked with no display
// present.
struct CWindowProbe : CMainWindow
{
    int Fill(WindowOptions& o) { return FillWindowOptions(o); }
};
} // namespace

TEST(MainWindow, APlainBorderless640By480WindowNamedStarcatch)
{
    CWindowProbe window;
    WindowOptions options;
    EXPECT_EQ(window.Fill(options), 0);
    EXPECT_EQ(options.caption, "Starcatch");
    EXPECT_EQ(options.classname, "Starcatch");
    EXPECT_EQ(options.size_x, 640);
    EXPECT_EQ(options.size_y, 480);
    EXPECT_EQ(options.style, 0x000A0000u); // the system menu and the minimise box only
    EXPECT_TRUE(options.IsBorderless());
}
