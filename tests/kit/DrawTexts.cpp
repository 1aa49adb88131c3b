// Draws every text of a texts file ("HEIGHT TEXT" lines, bold, as the game draws them) with the
// face named in STARCATCH_FONT_FILE and writes each picture's size and pixels to a file, so
// that two faces can be held to the same pixels. Usage: draw_texts TEXTS OUT
#include "platform/surface/CDIB32.h"
#include "platform/text/CFont.h"
#include "platform/text/CFontFace.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fputs("usage: draw_texts TEXTS OUT\n", stderr);
        return 2;
    }
    if (!CFontFace::Get())
    {
        std::fprintf(stderr, "draw_texts: %s\n", CFontFace::GetError().c_str());
        return 1;
    }
    std::ifstream in(argv[1]);
    std::ofstream out(argv[2], std::ios::binary);
    std::string strLine;
    int nTexts = 0;
    while (std::getline(in, strLine))
    {
        const size_t nSpace = strLine.find(' ');
        if (strLine.empty() || strLine[0] == '#' || nSpace == std::string::npos)
        {
            continue;
        }
        CFont font;
        font.SetSize(std::stoi(strLine.substr(0, nSpace)));
        font.SetWeight(700);
        font.SetText("%s", strLine.c_str() + nSpace + 1);
        int w = 0, h = 0;
        font.GetSize(w, h);
        CDIB32 surface;
        surface.CreateSurface(w, h);
        surface.Clear(0);
        font.Draw(surface, 0, 0);
        size_t nInk = 0;
        const uint32_t* lpPixel = surface.GetPtr();
        for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
        {
            nInk += lpPixel[i] != 0;
        }
        if (nInk == 0)
        {
            std::fprintf(stderr, "draw_texts: \"%s\" draws nothing\n", strLine.c_str());
            return 1;
        }
        out << strLine << ' ' << w << ' ' << h << '\n';
        out.write(
            reinterpret_cast<const char*>(lpPixel),
            static_cast<std::streamsize>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
        ++nTexts;
    }
    std::printf("%d texts drawn with %s\n", nTexts, CFontFace::Get()->GetFile().c_str());
    return nTexts > 0 && out ? 0 : 1;
}
