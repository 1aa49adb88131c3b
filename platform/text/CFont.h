#pragma once

#include "platform/surface/Geometry.h"

#include <cstdint>
#include <string>

class CDIB32;
class CFontFace;

// A text and the look it is drawn in. Colours are Windows colour references, 0x00BBGGRR.
class CFont
{
  public:
    static constexpr size_t kMaxText = 511; // bytes, as the fixed buffers allowed
    static constexpr size_t kMaxLine = 255;

    // printf-style; the result is cut to kMaxText bytes and each line to kMaxLine bytes,
    // never inside a character.
    void SetText(const char* lpFormat, ...) __attribute__((format(printf, 2, 3)));
    const std::string& GetText() const { return m_strText; }
    void SetSize(int nHeight)
    {
        Set(m_nHeight, nHeight);
        Set(m_nPitch, nHeight);
    }
    void SetWeight(int nWeight) { Set(m_nWeight, nWeight); }
    void SetColor(uint32_t dwColorRef) { Set(m_dwColor, dwColorRef); }
    int GetHeight() const { return m_nHeight; }
    int GetPitch() const { return m_nPitch; }
    int GetWeight() const { return m_nWeight; }
    uint32_t GetColor() const { return m_dwColor; }
    uint32_t GetShadowColor() const { return m_dwShadow; }

    // Widest line + 3; line feeds x pitch + last line's height + 3; 0 x 0 when empty.
    void GetSize(int& nWidth, int& nHeight) const;

    // The text drawing rule: every line in the shadow colour at +2, +2, then every line in
    // the text colour. Only glyph pixels are written. With bAvoidBlack a colour of pure black
    // is drawn as 0x010101, since black is a text surface's colour key.
    // On the screen the call is logged, so an unchanged line is not sent again.
    void Draw(CDIB32& dst, int x, int y, bool bAvoidBlack = false) const;

    // Changes with the text or the look (setting what is already set changes nothing): a font
    // drawn at the same version draws the same pixels.
    uint64_t GetVersion() const;

    static uint32_t ToPixel(uint32_t dwColorRef)
    {
        return ((dwColorRef & 0xFFu) << 16) | (dwColorRef & 0xFF00u) | ((dwColorRef >> 16) & 0xFFu);
    }

  private:
    template <class T> void Set(T& member, const T& value)
    {
        if (member != value)
        {
            member = value;
            m_nVersion = 0;
        }
    }
    bool IsBold() const { return m_nWeight >= 600; }
    int LineWidth(const std::string& strLine) const;
    // Returns the rectangle it wrote in.
    CRect DrawLines(CDIB32& dst, int x, int y, uint32_t dwPixel) const;
    // Calls fn(glyph, left, top) for every glyph of the text set at (x, y), with the top-left
    // corner of its bitmap.
    template <class F> void ForEachGlyph(CFontFace& face, int x, int y, F fn) const;

    std::string m_strText;
    int m_nHeight = 16;
    int m_nPitch = 20;
    int m_nWeight = 300;
    uint32_t m_dwColor = 0xFFFFFF;
    uint32_t m_dwShadow = 0x808080;
    int m_nShadowX = 2;
    int m_nShadowY = 2;
    mutable uint64_t m_nVersion = 0; // 0: changed since last numbered
};
