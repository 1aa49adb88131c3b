/*
 * Builds the benchmarks' pictures once and hands out one shared set, partly generated from fixed
 * seeds, so the same on each run, and partly loaded from the data directory.
 */
#include "bench/CBenchData.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void Fill(CDIB32& s, int w, int h, uint32_t nSeed, uint32_t dwKey, int nKeyEvery)
{
    s.CreateSurface(w, h);
    uint32_t v = nSeed;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            v = v * 1664525u + 1013904223u;
            // With nKeyEvery 3, one 3 x 2 cell in three stays opaque; with 0 no pixel is keyed.
            const bool bKey = nKeyEvery > 0 && ((x / 3 + y / 2) % nKeyEvery) != 0;
            // The OR makes each channel nonzero, so an opaque pixel cannot equal either key used
            // here, 0 or 0xFF00FF.
            s.SetPixel(x, y, bKey ? dwKey : ((v >> 8) & 0xFFFFFF) | 0x010101);
        }
    }
    s.SetColorKey(dwKey);
}

void Load(CDIB32& s, const char* lpName)
{
    const std::string strPath = std::string(STARCATCH_DATA_DIR) + "/" + lpName;
    if (s.Load(strPath) != 0)
    {
        std::fprintf(stderr, "starcatch-bench: %s\n", s.GetLastError().c_str());
        std::exit(1);
    }
}
} // namespace

CBenchData& CBenchData::Get()
{
    static CBenchData* s_lpData = []
    {
        auto* d = new CBenchData;
        Fill(d->frame, 640, 480, 1, 0xFF00FF, 0);
        Load(d->ballSheet, "ball.bmp");
        Load(d->starSheet, "star.bmp");
        Load(d->title, "title.bmp");
        Fill(d->banner, 520, 33, 2, 0, 3);
        Fill(d->line, 300, 23, 3, 0, 3);
        Fill(d->picture, 400, 150, 4, 0xFF00FF, 2);
        return d;
    }();
    return *s_lpData;
}

SDL_Surface* CBenchData::Wrap(CDIB32& s, bool bKeyed)
{
    // SDL uses the pixels in place, so the CDIB32 must keep its buffer for as long as the surface
    // lives.
    SDL_Surface* p = SDL_CreateRGBSurfaceWithFormatFrom(s.GetPtr(), s.GetWidth(), s.GetHeight(), 32,
                                                        s.GetWidth() * 4, SDL_PIXELFORMAT_RGB888);
    if (bKeyed)
    {
        SDL_SetColorKey(p, SDL_TRUE, s.GetColorKey());
    }
    return p;
}
