#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The one face all text is drawn in: a Japanese Gothic face found through fontconfig and
// rasterised with stb_truetype, so every platform draws the same glyphs from the same code.
class CFontFace
{
  public:
    struct CGlyph
    {
        int nAdvance = 0; // pixels
        int nLeft = 0;    // bitmap offset from the pen position
        int nTop = 0;     // bitmap offset from the line's top
        int nWidth = 0;
        int nHeight = 0;
        std::vector<uint8_t> anCoverage; // 0 or 255 per pixel, row by row
    };

    // The face, loaded on first use; nullptr when no usable face is installed (see GetError).
    static CFontFace* Get();
    static const std::string& GetError();
    const std::string& GetFile() const { return m_strFile; }

    // Glyph of a code point at a cell height in pixels (the scale making ascent - descent
    // that height).
    const CGlyph& GetGlyph(uint32_t nCodePoint, int nCellHeight);

    ~CFontFace();

  private:
    CFontFace() = default;
    bool Open(std::string& strError);

    struct CImpl;
    std::unique_ptr<CImpl> m_lpImpl;
    std::string m_strFile;
    std::map<std::pair<uint32_t, int>, CGlyph> m_mapGlyph;
};
