// Each kit operation beside its fastest peer on the same pixels, in the same run.
#include "bench/CBenchData.h"
#include "platform/host/sdl/CDisplayLayout.h"

#include <SDL2_rotozoom.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <emmintrin.h>
#include <pixman.h>
#include <vector>

namespace
{
// Times the kit's drawing calls and then the same job done by SDL, SDL2_gfx, pixman or a bare
// memory loop, so the rows of one run can be compared. Each benchmark reaches its pictures and the
// frame through D(); the peers wrap those pixels as SDL surfaces or pixman images before the timed
// loop, so that setup stays out of the figures. The drawing benchmarks write to the shared frame
// and do not restore it, so its pixels depend on what ran before. The registrations at the end
// choose the arguments, and their order is the order of the run.
CBenchData& D()
{
    return CBenchData::Get();
}

struct CPos
{
    int x, y;
};

// Fixed pseudo-random positions, some of them reaching past the frame's edges.
std::vector<CPos> Positions(int n, int nMin, int nMaxX, int nMaxY, uint32_t nSeed)
{
    std::vector<CPos> a;
    // Both axes share nMin, and the upper bounds are exclusive: 0 and 634 give x from 0 to 633.
    // Each maximum must lie above nMin, or the remainder divides by zero.
    for (int i = 0; i < n; ++i)
    {
        // A linear congruential step in wrapping unsigned arithmetic, so a seed gives the same
        // positions on each run. The low eight bits are shifted away because they repeat after
        // short periods.
        nSeed = nSeed * 1103515245u + 12345u;
        const int x = nMin + static_cast<int>((nSeed >> 8) % static_cast<uint32_t>(nMaxX - nMin));
        nSeed = nSeed * 1103515245u + 12345u;
        const int y = nMin + static_cast<int>((nSeed >> 8) % static_cast<uint32_t>(nMaxY - nMin));
        a.push_back(CPos{x, y});
    }
    return a;
}

// 50 star-field cells: 11 x 11 from the 4 x 4 grid.
const std::vector<CPos> kCells = Positions(50, 0, 634, 474, 7);
// 17 sprites, five of them cut at an edge.
std::vector<CPos> Sprites()
{
    // These twelve lie wholly inside the frame: x is at most 575 and y at most 415, so a 64 x 64
    // sprite ends by 639 and 479.
    auto a = Positions(12, 0, 576, 416, 9);
    // In turn: 15 columns cut at the left, 14 at the right, 14 rows at the bottom, then two
    // corners, of which 44 x 44 and 40 x 30 pixels remain. They bring the clipping code of both
    // sides into the measurement.
    for (CPos p : {CPos{-15, 100}, CPos{590, 200}, CPos{300, 430}, CPos{-20, -20}, CPos{600, 450}})
    {
        a.push_back(p);
    }
    return a;
}
const std::vector<CPos> kSprites = Sprites();

// ---- Clear ----
void Clear_Kit(benchmark::State& st)
{
    for (auto _ : st)
    {
        // As after a frame drawn all over: the clear cannot skip anything.
        benchmark::DoNotOptimize(D().frame.GetPtr());
        D().frame.Clear();
        benchmark::ClobberMemory();
    }
}
void Clear_SDL_FillRect(benchmark::State& st)
{
    CSurfacePtr s(CBenchData::Wrap(D().frame, false));
    for (auto _ : st)
    {
        SDL_FillRect(s.get(), nullptr, 0);
        benchmark::ClobberMemory();
    }
}
void Clear_Floor_memset(benchmark::State& st)
{
    for (auto _ : st)
    {
        // The floor is a plain write of all 1,228,800 bytes, with no surface or bounds to look at;
        // it relies on the frame's rows lying one after another without padding.
        std::memset(D().frame.GetPtr(), 0, 640 * 480 * 4);
        benchmark::ClobberMemory();
    }
}

// ---- keyed Blt ----
void BltCells_Kit(benchmark::State& st)
{
    for (auto _ : st)
    {
        int i = 0;
        for (CPos p : kCells)
        {
            // Cells sit 12 pixels apart and are 11 wide, which leaves a one-pixel gap. The
            // rectangle holds edges, not a size: i = 6 is column 2, row 1, so {24, 12, 35, 23}.
            // After 16 cells the second remainder wraps back to the first row.
            const CRect rc{12 * (i % 4), 12 * (i / 4 % 4), 12 * (i % 4) + 11,
                           12 * (i / 4 % 4) + 11};
            D().frame.Blt(&D().starSheet, p.x, p.y, &rc);
            ++i;
        }
        benchmark::ClobberMemory();
    }
}
void BltCells_SDL(benchmark::State& st, bool bRle)
{
    CSurfacePtr dst(CBenchData::Wrap(D().frame, false));
    // The surface works over the pixels of a local copy, so the shared sheet keeps its state. The
    // copy is declared before the surface and so is destroyed after it.
    CDIB32 sheet = D().starSheet;
    CSurfacePtr src(CBenchData::Wrap(sheet, true));
    // This only sets the wish; SDL encodes the surface at its first blit, so the encoding falls
    // into the first pass of the loop and is spread over the iterations.
    SDL_SetSurfaceRLE(src.get(), bRle ? 1 : 0);
    for (auto _ : st)
    {
        int i = 0;
        for (CPos p : kCells)
        {
            SDL_Rect rs{12 * (i % 4), 12 * (i / 4 % 4), 11, 11};
            // Built anew for each cell because SDL_BlitSurface writes the clipped rectangle back:
            // a cell at x = 633 comes back 7 wide.
            SDL_Rect rd{p.x, p.y, 11, 11};
            SDL_BlitSurface(src.get(), &rs, dst.get(), &rd);
            ++i;
        }
        benchmark::ClobberMemory();
    }
}
void BltSprites_Kit(benchmark::State& st)
{
    const CRect rc{0, 0, 64, 64};
    for (auto _ : st)
    {
        for (CPos p : kSprites)
        {
            D().frame.Blt(&D().ballSheet, p.x, p.y, &rc);
        }
        benchmark::ClobberMemory();
    }
}
void BltSprites_SDL(benchmark::State& st, bool bRle)
{
    CSurfacePtr dst(CBenchData::Wrap(D().frame, false));
    CDIB32 sheet = D().ballSheet;
    CSurfacePtr src(CBenchData::Wrap(sheet, true));
    SDL_SetSurfaceRLE(src.get(), bRle ? 1 : 0);
    for (auto _ : st)
    {
        for (CPos p : kSprites)
        {
            SDL_Rect rs{0, 0, 64, 64};
            // Fresh for each sprite here too: the one at x = -15 comes back with x = 0 and a width
            // of 49.
            SDL_Rect rd{p.x, p.y, 64, 64};
            SDL_BlitSurface(src.get(), &rs, dst.get(), &rd);
        }
        benchmark::ClobberMemory();
    }
}

// ---- scaled Blt: ten life icons, 64 to 32 ----
void BltScaled_Kit(benchmark::State& st)
{
    const CRect rc{0, 0, 64, 64};
    const CSize size{32, 32};
    for (auto _ : st)
    {
        for (int i = 0; i < 10; ++i)
        {
            // The icons are 32 wide at steps of 30, so neighbours overlap by two pixels; the last
            // one covers x from 570 to 601.
            D().frame.Blt(&D().ballSheet, 300 + 30 * i, 10, &rc, &size);
        }
        benchmark::ClobberMemory();
    }
}
void BltScaled_SDL_BlitScaled(benchmark::State& st)
{
    CSurfacePtr dst(CBenchData::Wrap(D().frame, false));
    CDIB32 sheet = D().ballSheet;
    CSurfacePtr src(CBenchData::Wrap(sheet, true));
    for (auto _ : st)
    {
        for (int i = 0; i < 10; ++i)
        {
            SDL_Rect rs{0, 0, 64, 64};
            // Unlike in a plain blit, the width and height count here: they set the scale, 64 to
            // 32.
            SDL_Rect rd{300 + 30 * i, 10, 32, 32};
            SDL_BlitScaled(src.get(), &rs, dst.get(), &rd);
        }
        benchmark::ClobberMemory();
    }
}
void BltScaled_SDL_SoftStretch(benchmark::State& st)
{
    CSurfacePtr dst(CBenchData::Wrap(D().frame, false));
    CDIB32 sheet = D().ballSheet;
    CSurfacePtr src(CBenchData::Wrap(sheet, false));
    // SDL_SoftStretch copies pixels without regard to a colour key, so the icon is shrunk into
    // this scratch surface first and the keyed blit onto the frame comes second. The stretch picks
    // whole pixels and mixes none, so the key colour survives it exactly.
    CSurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGB888));
    SDL_SetColorKey(scratch.get(), SDL_TRUE, sheet.GetColorKey());
    for (auto _ : st)
    {
        for (int i = 0; i < 10; ++i)
        {
            SDL_Rect rs{0, 0, 64, 64};
            SDL_SoftStretch(src.get(), &rs, scratch.get(), nullptr);
            SDL_Rect rd{300 + 30 * i, 10, 32, 32};
            SDL_BlitSurface(scratch.get(), nullptr, dst.get(), &rd);
        }
        benchmark::ClobberMemory();
    }
}

// ---- RotoZoomBlt of the banner at angle 64 (45 degrees) ----
void RotoZoom_Kit(benchmark::State& st)
{
    const int nRate = static_cast<int>(st.range(0));
    for (auto _ : st)
    {
        D().frame.RotoZoomBlt(&D().banner, nullptr, 60, 220, 64, nRate, 4);
        benchmark::ClobberMemory();
    }
}
void RotoZoom_SDL2_gfx(benchmark::State& st)
{
    // The argument is a 16.16 fixed-point scale: 32768 becomes 0.5 and 65536 becomes 1.0, the same
    // sizes the kit gets as nRate.
    const double dZoom = static_cast<double>(st.range(0)) / 65536.0;
    CSurfacePtr dst(CBenchData::Wrap(D().frame, false));
    CDIB32 banner = D().banner;
    CSurfacePtr src(CBenchData::Wrap(banner, false));
    for (auto _ : st)
    {
        // The library returns a new surface on each call, so its allocation and release belong to
        // the peer's time.
        CSurfacePtr turned(rotozoomSurface(src.get(), 45.0, dZoom, SMOOTHING_OFF));
        SDL_SetColorKey(turned.get(), SDL_TRUE, 0);
        // The turned surface is larger or smaller than the banner, so it is placed by its centre:
        // (320, 236) is the middle of a 520 x 32 box at (60, 220), where the kit draws.
        SDL_Rect rd{60 + 260 - turned->w / 2, 220 + 16 - turned->h / 2, turned->w, turned->h};
        SDL_BlitSurface(turned.get(), nullptr, dst.get(), &rd);
        benchmark::ClobberMemory();
    }
}

// ---- BlendBlt: the ending's pulsing picture and a fading credit line ----
// The largest per-channel difference between a peer's blend and the kit's exact one, over
// the same frame: reported beside the peer's time.
template <class F> double BlendError(CDIB32& src, F fnPeer)
{
    // Two copies of the same frame, so both blends start from equal pixels and the shared frame
    // stays untouched. The peer must draw at (120, 300) at half strength, as the kit does here, or
    // the difference measures the placement instead of the rounding.
    CDIB32 exact = D().frame, peer = D().frame;
    exact.BlendBlt(&src, 120, 300, 0x808080, 0x808080);
    fnPeer(peer);
    int nMax = 0;
    for (int y = 0; y < 480; ++y)
    {
        // The whole frame is compared, not just the picture's box, so a peer that wrote outside it
        // would show up as well.
        for (int x = 0; x < 640; ++x)
        {
            for (int nShift : {16, 8, 0})
            {
                const int a = static_cast<int>((exact.GetPixel(x, y) >> nShift) & 0xFF);
                const int b = static_cast<int>((peer.GetPixel(x, y) >> nShift) & 0xFF);
                nMax = std::max(nMax, a > b ? a - b : b - a);
            }
        }
    }
    return nMax;
}

void Blend_Kit(benchmark::State& st)
{
    // Argument 1 takes the picture and 0 the credit line; the peers read it the same way, so equal
    // arguments compare.
    CDIB32& src = st.range(0) ? D().picture : D().line;
    for (auto _ : st)
    {
        D().frame.BlendBlt(&src, 120, 300, 0x808080, 0x808080);
        benchmark::ClobberMemory();
    }
}
// Two SDL passes: MOD by a grey mask (dst * rate / 255), then ADD of the picture colour-modded
// by the rate. Not exact (255 for 256, other rounding): max_error says by how much.
void Blend_SDL_TwoPass(benchmark::State& st)
{
    CDIB32 src = st.range(0) ? D().picture : D().line;
    CDIB32 mask = src;
    for (int y = 0; y < mask.GetHeight(); ++y)
    {
        for (int x = 0; x < mask.GetWidth(); ++x)
        {
            // Key pixels keep the key colour, so the keyed MOD pass leaves the frame around the
            // picture undimmed.
            if (mask.GetPixel(x, y) != mask.GetColorKey())
            {
                mask.SetPixel(x, y, 0x808080);
            }
        }
    }
    CSurfacePtr dst(CBenchData::Wrap(D().frame, false));
    CSurfacePtr s(CBenchData::Wrap(src, true));
    CSurfacePtr m(CBenchData::Wrap(mask, true));
    SDL_SetSurfaceBlendMode(m.get(), SDL_BLENDMODE_MOD);
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_ADD);
    SDL_SetSurfaceColorMod(s.get(), 128, 128, 128);
    // Darkening must come first: a frame value of 200 becomes 100, then a picture value of 100
    // adds 50, giving 150. The other way round the added picture would be dimmed a second time.
    auto TwoPass = [&](SDL_Surface* lpDst)
    {
        SDL_Rect rd{120, 300, 0, 0};
        SDL_BlitSurface(m.get(), nullptr, lpDst, &rd);
        // The first blit wrote its clipped result into rd, so the position is set again. The zero
        // size does no harm, since SDL_BlitSurface takes the size from the source.
        rd = SDL_Rect{120, 300, 0, 0};
        SDL_BlitSurface(s.get(), nullptr, lpDst, &rd);
    };
    // Measured before the timed loop, on a wrapped copy of the frame, so neither the comparison
    // nor its copies count as time.
    st.counters["max_error"] = BlendError(src,
                                          [&](CDIB32& peer)
                                          {
                                              CSurfacePtr p(CBenchData::Wrap(peer, false));
                                              TwoPass(p.get());
                                          });
    for (auto _ : st)
    {
        TwoPass(dst.get());
        benchmark::ClobberMemory();
    }
}
// pixman: OVER a half-transparent black through the picture's alpha (darkens under the
// picture), then ADD the picture scaled by the rate. Not exact: max_error says by how much.
void Blend_pixman(benchmark::State& st)
{
    CDIB32 src = st.range(0) ? D().picture : D().line;
    const int w = src.GetWidth(), h = src.GetHeight();
    std::vector<uint32_t> adwSrc(static_cast<size_t>(w * h)), adwMask(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const uint32_t c = src.GetPixel(x, y);
            const bool bKey = c == src.GetColorKey();
            const size_t i = static_cast<size_t>(y * w + x);
            // Premultiplied picture at half strength; mask alpha 128 under the picture.
            adwSrc[i] = bKey ? 0
                             : (0x80000000u | (((c >> 17) & 0x7F) << 16) |
                                (((c >> 9) & 0x7F) << 8) | ((c >> 1) & 0x7F));
            adwMask[i] = bKey ? 0 : 0x80000000u;
        }
    }
    // pixman takes the row stride in bytes and does not own these pixels; the frame and the two
    // vectors must outlive the images, which are released at the end of the function.
    pixman_image_t* lpDst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, 640, 480, D().frame.GetPtr(), 640 * 4);
    pixman_image_t* lpSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, adwSrc.data(), w * 4);
    pixman_image_t* lpMask = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, adwMask.data(), w * 4);
    // pixman colours have 16 bits a channel, so 0xFFFF is full opacity; the mask alone brings it
    // down to half.
    pixman_color_t black{0, 0, 0, 0xFFFF};
    pixman_image_t* lpBlack = pixman_image_create_solid_fill(&black);
    auto OverAdd = [&](pixman_image_t* lpTarget)
    {
        // OVER keeps 127/255 of the frame under the mask, so 200 becomes about 100. Like the SDL
        // version, this has to precede the ADD.
        pixman_image_composite32(PIXMAN_OP_OVER, lpBlack, lpMask, lpTarget, 0, 0, 0, 0, 120, 300, w,
                                 h);
        pixman_image_composite32(PIXMAN_OP_ADD, lpSrc, nullptr, lpTarget, 0, 0, 0, 0, 120, 300, w,
                                 h);
    };
    st.counters["max_error"] =
        BlendError(src,
                   [&](CDIB32& peer)
                   {
                       pixman_image_t* lpPeer = pixman_image_create_bits(PIXMAN_x8r8g8b8, 640, 480,
                                                                         peer.GetPtr(), 640 * 4);
                       OverAdd(lpPeer);
                       pixman_image_unref(lpPeer);
                   });
    for (auto _ : st)
    {
        OverAdd(lpDst);
        benchmark::ClobberMemory();
    }
    for (auto* p : {lpDst, lpSrc, lpMask, lpBlack})
    {
        pixman_image_unref(p);
    }
}

// ---- SubColor of the whole frame ----
void SubColor_Kit(benchmark::State& st)
{
    for (auto _ : st)
    {
        D().frame.SubColor(0x161616);
        benchmark::ClobberMemory();
    }
}
void SubColor_Floor_SSE2(benchmark::State& st)
{
    // The top byte is zero, so the unused byte of each pixel stays as it is.
    const __m128i sub = _mm_set1_epi32(0x00161616);
    for (auto _ : st)
    {
        auto* p = reinterpret_cast<__m128i*>(D().frame.GetPtr());
        for (int i = 0; i < 640 * 480 / 4; ++i)
        {
            // Four pixels at a time, with saturation: 0x10 less 0x16 stops at 0 instead of
            // wrapping. Twelve passes turn even 255 to 0, but the instructions are the same for
            // all values, so a black frame costs no less. The unaligned forms ask nothing of the
            // frame's address.
            _mm_storeu_si128(p + i, _mm_subs_epu8(_mm_loadu_si128(p + i), sub));
        }
        benchmark::ClobberMemory();
    }
}

// ---- BurstBlt of the title picture ----
void Burst_Kit(benchmark::State& st)
{
    const int nPhase = static_cast<int>(st.range(0));
    // Centres the title across the 640-pixel frame: a width of 400 would start at 120.
    const int x = (640 - D().title.GetWidth()) / 2;
    for (auto _ : st)
    {
        D().frame.BurstBlt(&D().title, x, 100, nPhase, 1, 255);
        benchmark::ClobberMemory();
    }
}

// ---- Present ----
// The peer: a streaming texture on the software renderer, as SDL's documentation suggests.
void Present_Peer_SDL_UpdateTexture(benchmark::State& st)
{
    CSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888));
    // The renderer draws into the target surface, so no window is needed. The target must outlive
    // it, which holds because the renderer is destroyed by hand before the smart pointer lets go.
    SDL_Renderer* lpRenderer = SDL_CreateSoftwareRenderer(target.get());
    SDL_Texture* lpTexture = SDL_CreateTexture(lpRenderer, SDL_PIXELFORMAT_RGB888,
                                               SDL_TEXTUREACCESS_STREAMING, 640, 480);
    for (auto _ : st)
    {
        SDL_UpdateTexture(lpTexture, nullptr, D().frame.GetPtr(), 640 * 4);
        SDL_RenderCopy(lpRenderer, lpTexture, nullptr, nullptr);
        // SDL may only queue the copy until now; presenting carries it out, so the drawing falls
        // inside the timed pass.
        SDL_RenderPresent(lpRenderer);
        benchmark::ClobberMemory();
    }
    // The texture goes first, since destroying a renderer also frees the textures that belong to
    // it.
    SDL_DestroyTexture(lpTexture);
    SDL_DestroyRenderer(lpRenderer);
}
// The kit's path: the frame copied into the window surface (XRGB8888 under X11), which the
// host then hands to the window system.
void Present_Kit_WindowSurface(benchmark::State& st)
{
    CSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888));
    CSurfacePtr src(CBenchData::Wrap(D().frame, false));
    for (auto _ : st)
    {
        // No colour key is asked for, so this is a copy of the whole frame, black included. The
        // hand-over to the window system is not part of the time.
        SDL_BlitSurface(src.get(), nullptr, target.get(), nullptr);
        benchmark::ClobberMemory();
    }
}
// The scaled path: the frame through a streaming texture with nearest-neighbour scaling into
// a larger output, placed as the host places it; here on the software renderer, the slowest
// case (a GPU renderer scales for nothing).
void Present_Kit_Scaled(benchmark::State& st)
{
    const int nW = static_cast<int>(st.range(0)), nH = static_cast<int>(st.range(1));
    CSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, nW, nH, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* lpRenderer = SDL_CreateSoftwareRenderer(target.get());
    SDL_Texture* lpTexture = SDL_CreateTexture(lpRenderer, SDL_PIXELFORMAT_RGB888,
                                               SDL_TEXTUREACCESS_STREAMING, 640, 480);
    SDL_SetTextureScaleMode(lpTexture, SDL_ScaleModeNearest);
    int nScale = 0;
    // Place also fills in nScale, which is reported as a counter beside the time.
    const CDisplayLayout::CRect rc = CDisplayLayout::Place(nW, nH, nScale);
    const SDL_Rect dst{rc.x, rc.y, rc.w, rc.h};
    for (auto _ : st)
    {
        SDL_UpdateTexture(lpTexture, nullptr, D().frame.GetPtr(), 640 * 4);
        // Clears the whole output, not just the bars, so the pixels under the picture are written
        // twice, here as in the peer below.
        SDL_RenderClear(lpRenderer);
        SDL_RenderCopy(lpRenderer, lpTexture, nullptr, &dst);
        SDL_RenderPresent(lpRenderer);
        benchmark::ClobberMemory();
    }
    st.counters["scale"] = nScale;
    SDL_DestroyTexture(lpTexture);
    SDL_DestroyRenderer(lpRenderer);
}
// The peer: SDL_BlitScaled of the same pixels to the same place, bars cleared first.
void Present_Peer_SDL_BlitScaled(benchmark::State& st)
{
    const int nW = static_cast<int>(st.range(0)), nH = static_cast<int>(st.range(1));
    CSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, nW, nH, 32, SDL_PIXELFORMAT_RGB888));
    CSurfacePtr src(CBenchData::Wrap(D().frame, false));
    int nScale = 0;
    const CDisplayLayout::CRect rc = CDisplayLayout::Place(nW, nH, nScale);
    // SDL_BlitScaled may write a clipped rectangle back, so reusing dst across passes relies on
    // Place keeping it inside the target.
    SDL_Rect dst{rc.x, rc.y, rc.w, rc.h};
    for (auto _ : st)
    {
        SDL_FillRect(target.get(), nullptr, 0);
        SDL_BlitScaled(src.get(), nullptr, target.get(), &dst);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(Clear_Kit);
BENCHMARK(Clear_SDL_FillRect);
BENCHMARK(Clear_Floor_memset);
BENCHMARK(BltCells_Kit);
// The last argument is passed on as bRle and the middle one becomes part of the name in the
// report.
BENCHMARK_CAPTURE(BltCells_SDL, ColorKey, false);
BENCHMARK_CAPTURE(BltCells_SDL, ColorKeyRLE, true);
BENCHMARK(BltSprites_Kit);
BENCHMARK_CAPTURE(BltSprites_SDL, ColorKey, false);
BENCHMARK_CAPTURE(BltSprites_SDL, ColorKeyRLE, true);
BENCHMARK(BltScaled_Kit);
BENCHMARK(BltScaled_SDL_BlitScaled);
BENCHMARK(BltScaled_SDL_SoftStretch);
BENCHMARK(RotoZoom_Kit)->Arg(32768)->Arg(65536);
BENCHMARK(RotoZoom_SDL2_gfx)->Arg(32768)->Arg(65536);
BENCHMARK(Blend_Kit)->Arg(1)->Arg(0);
BENCHMARK(Blend_SDL_TwoPass)->Arg(1)->Arg(0);
BENCHMARK(Blend_pixman)->Arg(1)->Arg(0);
BENCHMARK(SubColor_Kit);
BENCHMARK(SubColor_Floor_SSE2);
BENCHMARK(Burst_Kit)->Arg(256)->Arg(128)->Arg(4);
BENCHMARK(Present_Kit_WindowSurface);
BENCHMARK(Present_Peer_SDL_UpdateTexture);
BENCHMARK(Present_Kit_Scaled)->Args({1280, 960})->Args({2560, 1440})->Args({3840, 2160});
BENCHMARK(Present_Peer_SDL_BlitScaled)->Args({1280, 960})->Args({2560, 1440})->Args({3840, 2160});
