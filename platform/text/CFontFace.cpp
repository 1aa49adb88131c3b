/*
 * Opens the first usable candidate font once and turns its outlines into two-level bitmaps. Get
 * runs Open on first use and keeps the outcome, so GetGlyph is reached only through a face that
 * opened. GetGlyph rasterises each pair of code point and height once and serves later requests
 * from its map.
 */
#include "platform/text/CFontFace.h"

#include "platform/text/CUtf8.h"

#include "platform/store/CFile.h"
#include "platform/text/CFontLocator.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>

namespace
{
// Every character the game draws must be in the face.
const char* const kRequiredText =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "←→ファイルの行ステージ番号が異常だよ";

constexpr uint64_t kMaxFontSize = uint64_t{64} << 20; // a Japanese face is a few megabytes

// Stays empty unless Get has run and found no face.
std::string s_strError;
} // namespace

// info keeps a pointer into anData, so the font bytes must stay alive and unmoved as long as info
// is used.
struct CFontFace::CImpl
{
    std::vector<unsigned char> anData;
    stbtt_fontinfo info{};
    int nAscent = 0;
    int nDescent = 0;
};

// Defined here because destroying the unique_ptr needs the complete CImpl.
CFontFace::~CFontFace() = default;

const std::string& CFontFace::GetError()
{
    return s_strError;
}

// The initialiser of the local static runs exactly once, even with several threads calling. A
// failure is kept as well: later calls return nullptr without trying again.
CFontFace* CFontFace::Get()
{
    static std::unique_ptr<CFontFace> s_lpFace = []
    {
        std::unique_ptr<CFontFace> lp(new CFontFace);
        if (!lp->Open(s_strError))
        {
            lp.reset();
        }
        return lp;
    }();
    return s_lpFace.get();
}

bool CFontFace::Open(std::string& strError)
{
    std::vector<uint32_t> anNeed = CUtf8::Decode(kRequiredText);
    for (const auto& candidate : CFontLocator::Candidates(anNeed))
    {
        const int nIndex = candidate.nIndex;
        std::string strData, strWhy;
        // Through the store's reading, which reaches any file name (Windows opens it wide).
        if (CFile::ReadWhole(candidate.strFile, kMaxFontSize, strData, strWhy) !=
            CFile::EOpen::Opened)
        {
            continue;
        }
        auto lpImpl = std::make_unique<CImpl>();
        lpImpl->anData.assign(strData.begin(), strData.end());
        // Finds the face inside a collection; an index the file does not have gives -1, and the
        // next candidate is tried.
        int nOffset = stbtt_GetFontOffsetForIndex(lpImpl->anData.data(), nIndex);
        if (nOffset < 0 || !stbtt_InitFont(&lpImpl->info, lpImpl->anData.data(), nOffset))
        {
            continue;
        }
        int nLineGap = 0;
        stbtt_GetFontVMetrics(&lpImpl->info, &lpImpl->nAscent, &lpImpl->nDescent, &nLineGap);
        // Members are set only after a candidate has opened fully, so a rejected one leaves no
        // trace.
        m_lpImpl = std::move(lpImpl);
        m_strFile = candidate.strFile;
        return true;
    }
    strError = CFontLocator::MissingText();
    return false;
}

// The returned reference stays valid while other glyphs are added, since a std::map does not move
// its elements. Entries are never dropped.
const CFontFace::CGlyph& CFontFace::GetGlyph(uint32_t nCodePoint, int nCellHeight)
{
    auto key = std::make_pair(nCodePoint, nCellHeight);
    auto it = m_mapGlyph.find(key);
    if (it != m_mapGlyph.end())
    {
        return it->second;
    }
    CGlyph& glyph = m_mapGlyph[key];
    // Font units to pixels: with ascent 880, descent -120 and a cell of 16 the scale is 0.016, so
    // an advance of 500 becomes 8 pixels and the baseline lies 14 below the line's top.
    const float fScale =
        stbtt_ScaleForPixelHeight(&m_lpImpl->info, static_cast<float>(nCellHeight));
    int nAdvance = 0, nBearing = 0;
    stbtt_GetCodepointHMetrics(&m_lpImpl->info, static_cast<int>(nCodePoint), &nAdvance, &nBearing);
    glyph.nAdvance = static_cast<int>(std::lround(static_cast<float>(nAdvance) * fScale));
    const int nBaseline =
        static_cast<int>(std::lround(static_cast<float>(m_lpImpl->nAscent) * fScale));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&m_lpImpl->info, static_cast<int>(nCodePoint), fScale, fScale, &x0,
                                &y0, &x1, &y1);
    glyph.nLeft = x0;
    // y0 counts down from the baseline and is negative above it: baseline 14 and y0 = -12 put the
    // bitmap 2 pixels below the line's top.
    glyph.nTop = nBaseline + y0;
    glyph.nWidth = x1 - x0;
    glyph.nHeight = y1 - y0;
    // A blank such as the space has an empty box: it keeps its advance and gets no coverage.
    if (glyph.nWidth > 0 && glyph.nHeight > 0)
    {
        std::vector<uint8_t> anGrey(static_cast<size_t>(glyph.nWidth) *
                                    static_cast<size_t>(glyph.nHeight));
        stbtt_MakeCodepointBitmap(&m_lpImpl->info, anGrey.data(), glyph.nWidth, glyph.nHeight,
                                  glyph.nWidth, fScale, fScale, static_cast<int>(nCodePoint));
        // Two levels, as proof-quality text was drawn: crisp edges, no dark fringe on the
        // star field, and redrawing over a frozen frame never thickens the letters.
        glyph.anCoverage.resize(anGrey.size());
        for (size_t i = 0; i < anGrey.size(); ++i)
        {
            glyph.anCoverage[i] = anGrey[i] >= 128 ? 255 : 0;
        }
    }
    return glyph;
}
