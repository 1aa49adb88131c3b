#include "tools/picgen/CInstallerArt.h"

#include "tools/picgen/CPictureGenerator.h"

#include <cstdint>

namespace
{
// Lays an icon (0xAARRGGBB, colours not premultiplied) over an opaque picture.
void Over(CDIB32& s, const CDIB32& icon, int nLeft, int nTop)
{
    for (int y = 0; y < icon.GetHeight(); ++y)
    {
        for (int x = 0; x < icon.GetWidth(); ++x)
        {
            const uint32_t src = icon.GetPixel(x, y);
            const uint32_t a = src >> 24;
            if (a == 0 || nLeft + x < 0 || nTop + y < 0 || nLeft + x >= s.GetWidth() ||
                nTop + y >= s.GetHeight())
            {
                continue;
            }
            const uint32_t dst = s.GetPixel(nLeft + x, nTop + y);
            uint32_t out = 0;
            for (int nShift = 0; nShift <= 16; nShift += 8)
            {
                const uint32_t c =
                    ((src >> nShift) & 0xFF) * a + ((dst >> nShift) & 0xFF) * (255 - a);
                out |= ((c + 127) / 255) << nShift;
            }
            s.SetPixel(nLeft + x, nTop + y, out);
        }
    }
}

// The star sheet's twinkles (12 x 12 cells, four colours by four phases) over the sky, at
// places from a small generator of their own so that every build draws the same sky.
void Twinkles(CDIB32& s, int nCount, int nFrom, int nTo)
{
    const CDIB32 stars = CPictureGenerator::MakeStarSheet();
    uint32_t nState = 12345;
    const auto next = [&nState](uint32_t n)
    {
        nState = nState * 214013 + 2531011;
        return ((nState >> 16) & 0x7FFF) % n;
    };
    for (int i = 0; i < nCount; ++i)
    {
        const int x = static_cast<int>(next(static_cast<uint32_t>(s.GetWidth() - 12)));
        const int y = nFrom + static_cast<int>(next(static_cast<uint32_t>(nTo - nFrom - 12)));
        const int nLeft = 12 * static_cast<int>(next(4)), nTop = 12 * static_cast<int>(next(4));
        const CRect rc{nLeft, nTop, nLeft + 12, nTop + 12};
        s.Blt(&stars, x, y, &rc);
    }
}
} // namespace

CDIB32 CInstallerArt::MakeWelcome()
{
    CDIB32 s;
    s.CreateSurface(kWelcomeWidth, kWelcomeHeight);
    // The game's night: deep blue at the top to violet at the bottom.
    for (int y = 0; y < kWelcomeHeight; ++y)
    {
        const uint32_t t = static_cast<uint32_t>(y * 256 / kWelcomeHeight);
        const uint32_t r = 8 + 40 * t / 256, g = 10 + 6 * t / 256, b = 40 + 50 * t / 256;
        const CRect rc{0, y, kWelcomeWidth, y + 1};
        s.Clear((r << 16) | (g << 8) | b, &rc);
    }
    Twinkles(s, 28, 0, kWelcomeHeight);
    Over(s, CPictureGenerator::MakeIcon(128), (kWelcomeWidth - 128) / 2, 70);
    return s;
}

CDIB32 CInstallerArt::MakeHeader()
{
    CDIB32 s;
    s.CreateSurface(kHeaderWidth, kHeaderHeight);
    s.Clear(0xFFFFFF);
    Over(s, CPictureGenerator::MakeIcon(48), kHeaderWidth - 48 - 6, (kHeaderHeight - 48) / 2);
    return s;
}

std::vector<CInstallerArt::CPicture> CInstallerArt::MakeAll()
{
    std::vector<CPicture> a;
    a.push_back({"welcome.bmp", MakeWelcome()});
    a.push_back({"header.bmp", MakeHeader()});
    return a;
}
