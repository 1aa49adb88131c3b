#include "CFont.h"

#include <algorithm>

#include "../CDIB32.h"
#include "CFontFace.h"
#include "CUtf8.h"

#include <cstdarg>
#include <cstdio>

void CFont::SetText(const char* lpFormat, ...)
{
    char acBuf[kMaxText + 1];
    va_list args;
    va_start(args, lpFormat);
    int n = std::vsnprintf(acBuf, sizeof acBuf, lpFormat, args);
    va_end(args);
    if (n < 0)
    {
        m_strText.clear();
        return;
    }
    std::string strAll(acBuf);
    strAll.resize(CUtf8::CutPoint(strAll, kMaxText));
    m_strText.clear();
    size_t nStart = 0;
    for (;;)
    {
        size_t nEnd = strAll.find('\n', nStart);
        std::string strLine =
            strAll.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        strLine.resize(CUtf8::CutPoint(strLine, kMaxLine));
        m_strText += strLine;
        if (nEnd == std::string::npos)
        {
            break;
        }
        m_strText += '\n';
        nStart = nEnd + 1;
    }
}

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
        int w = LineWidth(strLine) + (m_bItalic ? m_nHeight / 4 : 0);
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

void CFont::DrawLines(CDIB32& dst, int x, int y, uint32_t dwPixel) const
{
    CFontFace* lpFace = CFontFace::Get();
    if (!lpFace)
    {
        return;
    }
    const int nW = dst.GetWidth(), nH = dst.GetHeight();
    const int nStrokes = IsBold() ? 2 : 1;
    uint32_t* lpPixels = dst.BeginDrawing();
    CRect rcDrawn{nW, nH, 0, 0}; // what was written, for the screen's next clear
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
        const CFontFace::CGlyph& g = lpFace->GetGlyph(c, m_nHeight);
        for (int gy = 0; gy < g.nHeight; ++gy)
        {
            const int py = nLineTop + g.nTop + gy;
            if (py < 0 || py >= nH)
            {
                continue;
            }
            for (int gx = 0; gx < g.nWidth; ++gx)
            {
                if (!g.anCoverage[static_cast<size_t>(gy * g.nWidth + gx)])
                {
                    continue;
                }
                for (int s = 0; s < nStrokes; ++s)
                {
                    const int px = nPen + g.nLeft + gx + s;
                    if (px >= 0 && px < nW)
                    {
                        lpPixels[static_cast<size_t>(py) * static_cast<size_t>(nW) +
                                 static_cast<size_t>(px)] = dwPixel;
                        rcDrawn.left = std::min(rcDrawn.left, px);
                        rcDrawn.right = std::max(rcDrawn.right, px + 1);
                        rcDrawn.top = std::min(rcDrawn.top, py);
                        rcDrawn.bottom = std::max(rcDrawn.bottom, py + 1);
                    }
                }
            }
        }
        nPen += g.nAdvance + (IsBold() ? 1 : 0);
    }
    if (!rcDrawn.IsEmpty())
    {
        dst.Damaged(rcDrawn);
    }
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
        dwShadow = dwShadow ? dwShadow : 0x010101;
        dwText = dwText ? dwText : 0x010101;
    }
    DrawLines(dst, x + m_nShadowX, y + m_nShadowY, dwShadow);
    DrawLines(dst, x, y, dwText);
}
