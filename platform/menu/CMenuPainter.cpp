/*
 * Paints a menu page onto a copy of the still and remembers where its rows went. Draw lays down
 * the dimmed panel and its border, then the title, the rows and the wrapped note, and stores a
 * rectangle in m_aRow for each row it draws. HitTest answers from those rectangles, so it knows
 * the page drawn last and finds nothing before the first Draw.
 */
#include "platform/menu/CMenuPainter.h"

#include "platform/text/CFont.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The panel in the 640 x 480 frame, and the rows in it.
constexpr CRect kPanel{72, 36, 568, 444};
constexpr int kBorder = 2;
constexpr int kTitleY = 52;
constexpr int kFirstRowY = 100;
// With kMaxRows at 9 the last row's rectangle runs from y 344 to 375, clear of the note at 388.
constexpr int kRowHeight = 31;
constexpr int kLabelX = 100;
constexpr int kValueX = 360;
constexpr int kValueRight = 540;
constexpr int kNoteY = 388;
constexpr size_t kNoteLines = 3;
constexpr int kTitleSize = 26;
constexpr int kRowSize = 18;
constexpr int kNoteSize = 14;

// Colour references (0x00BBGGRR) for the text, pixels (0x00RRGGBB) for the fills.
constexpr uint32_t kTitleColor = 0x0040E0FF;
constexpr uint32_t kRowColor = 0x00FFFFFF;
constexpr uint32_t kChosenColor = 0x0080FFFF;
constexpr uint32_t kNoteColor = 0x00D0D0D0;
constexpr uint32_t kPanelDim = 0x404040;
constexpr uint32_t kBorderPixel = 0x00B0B0C8;
// As a pixel this is red 40, green 72, blue 120, a dark blue; read as a colour reference the same
// number would be a brown.
constexpr uint32_t kCursorPixel = 0x00284878;

void DrawText(CDIB32& picture, const std::string& strText, int x, int y, int nSize,
              uint32_t dwColor, int nWeight = 300)
{
    CFont font;
    font.SetSize(nSize);
    font.SetColor(dwColor);
    font.SetWeight(nWeight);
    // The text is passed as an argument and not as the format, so a percent sign in it is drawn as
    // it stands.
    font.SetText("%s", strText.c_str());
    font.Draw(picture, x, y);
}

int TextWidth(const std::string& strText, int nSize)
{
    CFont font;
    font.SetSize(nSize);
    font.SetText("%s", strText.c_str());
    int nWidth = 0, nHeight = 0;
    font.GetSize(nWidth, nHeight);
    return nWidth;
}

// The note's lines (its own, then cut at spaces to nWidth), at most kNoteLines of them.
std::string Wrap(const std::string& strText, int nWidth)
{
    std::vector<std::string> astrLine;
    std::istringstream paragraphs(strText);
    for (std::string strParagraph; std::getline(paragraphs, strParagraph);)
    {
        std::istringstream words(strParagraph);
        std::string strLine;
        for (std::string strWord; words >> strWord;)
        {
            const std::string strWider = strLine.empty() ? strWord : strLine + " " + strWord;
            // The width is tested only when the line already holds a word. A single word wider
            // than nWidth therefore gets a line to itself, uncut, and no empty line is put before
            // it.
            if (!strLine.empty() && TextWidth(strWider, kNoteSize) > nWidth)
            {
                astrLine.push_back(strLine);
                strLine = strWord;
            }
            else
            {
                strLine = strWider;
            }
        }
        // Pushed even when empty, so a blank line between two paragraphs is kept and uses up one
        // of the kNoteLines.
        astrLine.push_back(strLine);
    }
    // Whatever runs past kNoteLines is dropped without a mark.
    astrLine.resize(std::min(astrLine.size(), kNoteLines));
    std::string strOut;
    for (const std::string& strLine : astrLine)
    {
        if (!strOut.empty())
        {
            strOut += '\n';
        }
        strOut += strLine;
    }
    return strOut;
}

void DrawFrame(CDIB32& picture)
{
    picture.SubColor(kPanelDim, &kPanel);
    const CRect aEdge[] = {
        {kPanel.left, kPanel.top, kPanel.right, kPanel.top + kBorder},
        {kPanel.left, kPanel.bottom - kBorder, kPanel.right, kPanel.bottom},
        {kPanel.left, kPanel.top, kPanel.left + kBorder, kPanel.bottom},
        {kPanel.right - kBorder, kPanel.top, kPanel.right, kPanel.bottom},
    };
    for (const CRect& rc : aEdge)
    {
        picture.Clear(kBorderPixel, &rc);
    }
}
} // namespace

void CMenuPainter::Draw(const CDIB32& still, const CMenuPage& page, CDIB32& picture)
{
    // Starting from the still each time leaves nothing of the page before, and the panel is not
    // dimmed twice.
    picture = still;
    // Emptied before the size test, so that HitTest finds no old rows when nothing is drawn.
    m_aRow.clear();
    if (picture.GetWidth() < kPanel.right || picture.GetHeight() < kPanel.bottom)
    {
        return; // not a frame: nothing to draw on
    }
    DrawFrame(picture);
    DrawText(picture, page.strTitle, kLabelX, kTitleY, kTitleSize, kTitleColor, 700);
    // Rows past kMaxRows are neither drawn nor given a rectangle, so a tap cannot reach them.
    const size_t nRows = std::min(page.aRow.size(), kMaxRows);
    for (size_t n = 0; n < nRows; ++n)
    {
        const CMenuPage::CRow& row = page.aRow[n];
        const int y = kFirstRowY + static_cast<int>(n) * kRowHeight;
        // Starts 4 above the text and is kRowHeight tall, so neighbours meet without a gap: row 0
        // covers y 96 to 126 and row 1 begins at 127.
        const CRect rc{kPanel.left + kBorder + 8, y - 4, kPanel.right - kBorder - 8,
                       y + kRowHeight - 4};
        m_aRow.push_back(rc);
        const bool bChosen = n == page.nCursor;
        if (bChosen)
        {
            picture.Clear(kCursorPixel, &rc);
        }
        const uint32_t dwColor = bChosen ? kChosenColor : kRowColor;
        DrawText(picture, row.strLabel, kLabelX, y, kRowSize, dwColor);
        if (!row.strValue.empty())
        {
            DrawText(picture, row.bStepped ? "<  " + row.strValue + "  >" : row.strValue,
                     page.nValueX ? page.nValueX : kValueX, y, kRowSize, dwColor);
        }
    }
    DrawText(picture, Wrap(page.strNote, kPanel.right - kBorder - 12 - kLabelX), kLabelX, kNoteY,
             kNoteSize, kNoteColor);
}

int CMenuPainter::HitTest(int x, int y, int& nSide) const
{
    for (size_t n = 0; n < m_aRow.size(); ++n)
    {
        const CRect& rc = m_aRow[n];
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom)
        {
            // The value's place is split at (360 + 540) / 2 = 450: x 359 gives 0, 360 to 449 give
            // -1, and 450 onwards gives 1.
            nSide = x < kValueX ? 0 : x < (kValueX + kValueRight) / 2 ? -1 : 1;
            return static_cast<int>(n);
        }
    }
    // nSide is not written on a miss, so the caller sets it beforehand.
    return -1;
}
