/*
 * Formats a text, measures it and draws it in two passes, shadow and then letters. Measuring and
 * drawing take their glyph metrics from the one shared face and must advance the pen alike, or a
 * surface sized by GetSize would not fit what Draw puts in it. Without a face the text has no
 * width and nothing is drawn. A version number, cleared by each real change and handed out again
 * on demand, lets the frame log tell whether a font still looks the same.
 */
#include "platform/text/CFont.h"

#include <algorithm>

#include "platform/surface/CDIB32.h"
#include "platform/text/CFontFace.h"
#include "platform/text/CUtf8.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

// The new text is built in locals before m_strText changes, so an argument may point into the
// current text. A formatting error leaves the text empty.
void CFont::SetText(const char* lpFormat, ...)
{
    char acBuf[kMaxText + 1];
    va_list args;
    va_start(args, lpFormat);
    int n = std::vsnprintf(acBuf, sizeof acBuf, lpFormat, args);
    va_end(args);
    std::string strText;
    if (n >= 0)
    {
        std::string strAll(acBuf);
        strAll.resize(CUtf8::CutPoint(strAll, kMaxText));
        size_t nStart = 0;
        for (;;)
        {
            size_t nEnd = strAll.find('\n', nStart);
            std::string strLine = strAll.substr(
                nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
            // Only the overlong line loses its tail; its line feed is added back below, so the
            // lines after it keep their place.
            strLine.resize(CUtf8::CutPoint(strLine, kMaxLine));
            strText += strLine;
            if (nEnd == std::string::npos)
            {
                break;
            }
            strText += '\n';
            nStart = nEnd + 1;
        }
    }
    // Most texts are set again every frame, mostly to what they were.
    Set(m_strText, strText);
}

// Expects a single line without its line feed. The extra bold pixel has to match the pen step in
// ForEachGlyph.
int CFont::LineWidth(const std::string& strLine) const
{
    CFontFace* lpFace = CFontFace::Get();
    if (!lpFace)
    {
        return 0;
    }
    int nWidth = 0;
    for (uint32_t c : CUtf8::Decode(strLine))
    {
        // A synthesised bold stroke is one pixel wider, as the window system's was.
        nWidth += lpFace->GetGlyph(c, m_nHeight).nAdvance + (IsBold() ? 1 : 0);
    }
    return nWidth;
}

// After SetSize(16), two lines of which the wider is 40 pixels give 40 + 3 = 43 by 1 * 16 + 16 + 3
// = 35. A trailing line feed counts as one more, empty line.
void CFont::GetSize(int& nWidth, int& nHeight) const
{
    nWidth = 0;
    nHeight = 0;
    if (m_strText.empty())
    {
        return;
    }
    int nLineFeeds = 0;
    size_t nStart = 0;
    for (;;)
    {
        size_t nEnd = m_strText.find('\n', nStart);
        std::string strLine =
            m_strText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        int w = LineWidth(strLine);
        if (w > nWidth)
        {
            nWidth = w;
        }
        if (nEnd == std::string::npos)
        {
            break;
        }
        ++nLineFeeds;
        nStart = nEnd + 1;
    }
    nWidth += 3;
    nHeight = nLineFeeds * m_nPitch + m_nHeight + 3;
}

// The pen returns to x at each line feed. A glyph's nLeft may be negative, so its bitmap can start
// left of the pen.
template <class F> void CFont::ForEachGlyph(CFontFace& face, int x, int y, F fn) const
{
    int nLineTop = y;
    int nPen = x;
    for (uint32_t c : CUtf8::Decode(m_strText))
    {
        if (c == '\n')
        {
            nLineTop += m_nPitch;
            nPen = x;
            continue;
        }
        const CFontFace::CGlyph& g = face.GetGlyph(c, m_nHeight);
        fn(g, nPen + g.nLeft, nLineTop + g.nTop);
        // A synthesised bold stroke is one pixel wider, as the window system's was.
        nPen += g.nAdvance + (IsBold() ? 1 : 0);
    }
}

CRect CFont::DrawLines(CDIB32& dst, int x, int y, uint32_t dwPixel) const
{
    CFontFace* lpFace = CFontFace::Get();
    if (!lpFace)
    {
        return CRect{};
    }
    const int nW = dst.GetWidth(), nH = dst.GetHeight();
    const int nL = 0, nR = nW, nT = 0, nB = nH;
    const int nStrokes = IsBold() ? 2 : 1;
    uint32_t* lpPixels = dst.GetDrawPtr();
    CRect rcDrawn; // what was written, for the screen's log
    ForEachGlyph(
        *lpFace, x, y,
        [&](const CFontFace::CGlyph& g, int nGlyphLeft, int nGlyphTop)
        {
            // Bold ink reaches one column further right than the bitmap, hence nStrokes in the
            // left-hand test.
            if (nGlyphLeft >= nR || nGlyphLeft + g.nWidth + nStrokes <= nL || nGlyphTop >= nB ||
                nGlyphTop + g.nHeight <= nT)
            {
                return; // wholly outside
            }
            // Only the rows and columns inside the surface; the glyph's box, cut to it, is
            // what the call wrote in.
            const int gy0 = std::max(0, nT - nGlyphTop), gy1 = std::min(g.nHeight, nB - nGlyphTop);
            // A bold glyph starts one column early, since that column's second stroke may still
            // land inside. With nGlyphLeft = -3, gx0 is 2: its first stroke falls on -1 and is
            // dropped, its second on 0 and is written.
            const int gx0 = std::max(0, nL - nGlyphLeft - (nStrokes - 1));
            const int gx1 = std::min(g.nWidth, nR - nGlyphLeft);
            for (int gy = gy0; gy < gy1; ++gy)
            {
                const int py = nGlyphTop + gy;
                // Rows are nW pixels apart with no padding; gy0 and gy1 keep py inside the
                // surface.
                uint32_t* lpRow = lpPixels + static_cast<size_t>(py) * static_cast<size_t>(nW);
                const uint8_t* lpCover = g.anCoverage.data() + static_cast<size_t>(gy * g.nWidth);
                for (int gx = gx0; gx < gx1; ++gx)
                {
                    if (!lpCover[gx])
                    {
                        continue;
                    }
                    for (int s = 0; s < nStrokes; ++s)
                    {
                        const int px = nGlyphLeft + gx + s;
                        // The column limits cover the glyph, not each stroke, so a bold stroke can
                        // still fall one pixel outside at either edge.
                        if (px >= nL && px < nR)
                        {
                            lpRow[px] = dwPixel;
                        }
                    }
                }
            }
            rcDrawn = Bound(rcDrawn, Intersect(CRect{nGlyphLeft, nGlyphTop,
                                                     nGlyphLeft + g.nWidth + nStrokes - 1,
                                                     nGlyphTop + g.nHeight},
                                               CRect{nL, nT, nR, nB}));
        });
    return rcDrawn;
}

// Numbers come from one counter for all fonts and start at 1, leaving 0 free to mean changed.
// Setting a text and then setting the old one back still gives a new number. Relaxed order is
// enough, as the numbers only have to be unique.
uint64_t CFont::GetVersion() const
{
    static std::atomic<uint64_t> s_nVersion{0};
    if (m_nVersion == 0)
    {
        m_nVersion = s_nVersion.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return m_nVersion;
}

void CFont::Draw(CDIB32& dst, int x, int y, bool bAvoidBlack) const
{
    if (m_strText.empty())
    {
        return;
    }
    uint32_t dwShadow = ToPixel(m_dwShadow);
    uint32_t dwText = ToPixel(m_dwColor);
    if (bAvoidBlack)
    {
        // The test is on the finished pixel value, so only exact black is moved; 0x010101 looks
        // the same but does not match the key.
        dwShadow = dwShadow ? dwShadow : 0x010101;
        dwText = dwText ? dwText : 0x010101;
    }
    // The shadow pass is a statement of its own because the order in which function arguments are
    // evaluated is not fixed; nested in Bound, it could run last and cover the letters.
    const CRect rcShadow = DrawLines(dst, x + m_nShadowX, y + m_nShadowY, dwShadow);
    const CRect rc = Bound(rcShadow, DrawLines(dst, x, y, dwText));
    // A draw that fell wholly outside the surface, or had no face, leaves an empty rectangle and
    // is not noted.
    if (CFrameLog* lpLog = dst.GetLog(); lpLog && !rc.IsEmpty())
    {
        lpLog->Note(CFrameLog::CCall{CFrameLog::CText{this, GetVersion(), x, y, bAvoidBlack}, rc});
    }
}
