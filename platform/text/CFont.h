#pragma once

#include "../Geometry.h"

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
        m_nHeight = nHeight;
        m_nPitch = nHeight;
    }
    void SetWeight(int nWeight) { m_nWeight = nWeight; }
    void SetColor(uint32_t dwColorRef) { m_dwColor = dwColorRef; }
    void SetItalic(bool bItalic) { m_bItalic = bItalic; }
    int GetHeight() const { return m_nHeight; }
    int GetPitch() const { return m_nPitch; }
    int GetWeight() const { return m_nWeight; }
    uint32_t GetColor() const { return m_dwColor; }
    uint32_t GetShadowColor() const { return m_dwShadow; }
    const std::string& GetFaceName() const { return m_strFace; }

    // Widest line + 3; line feeds x pitch + last line's height + 3; 0 x 0 when empty.
    void GetSize(int& nWidth, int& nHeight) const;

    // The text drawing rule: every line in the shadow colour at +2, +2, then every line in
    // the text colour. Only glyph pixels are written. With bAvoidBlack a colour of pure black
    // is drawn as 0x010101, since black is a text surface's colour key.
    // On a retained surface the text is kept as one item, so an unchanged line costs nothing.
    void Draw(CDIB32& dst, int x, int y, bool bAvoidBlack = false) const;
    // The same, at once, writing only inside *lpClip when given.
    void DrawClipped(CDIB32& dst, int x, int y, bool bAvoidBlack, const CRect* lpClip) const;
    // Holds every pixel Draw at (x, y) may write.
    CRect GetInkBounds(int x, int y) const;

    bool operator==(const CFont&) const = default;

    static uint32_t ToPixel(uint32_t dwColorRef)
    {
        return ((dwColorRef & 0xFFu) << 16) | (dwColorRef & 0xFF00u) | ((dwColorRef >> 16) & 0xFFu);
    }

  private:
    bool IsBold() const { return m_nWeight >= 600; }
    int LineWidth(const std::string& strLine) const;
    void DrawLines(CDIB32& dst, int x, int y, uint32_t dwPixel, const CRect& rcLimit) const;
    // Calls fn(glyph, left, top) for every glyph of the text set at (x, y), with the top-left
    // corner of its bitmap.
    template <class F> void ForEachGlyph(CFontFace& face, int x, int y, F fn) const;

    std::string m_strText;
    std::string m_strFace = "ＭＳ ゴシック";
    int m_nHeight = 16;
    int m_nPitch = 20;
    int m_nWeight = 300;
    uint32_t m_dwColor = 0xFFFFFF;
    uint32_t m_dwShadow = 0x808080;
    int m_nShadowX = 2;
    int m_nShadowY = 2;
    bool m_bItalic = false;
};
