// Whole frames of every scene at its heaviest moment, on a host that shows nothing, beside a
// "typical frame" made of the fastest library peer of every operation such a frame uses.
#include "Starcatch/CApp.h"
#include "Starcatch/actors/CFloatText.h"
#include "Starcatch/scenes/CEndingScene.h"
#include "Starcatch/scenes/CPlayScene.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "Starcatch/scenes/CStageStartScene.h"
#include "Starcatch/scenes/CTitleScene.h"
#include "bench/CBenchData.h"
#include "platform/CHost.h"
#include "platform/loop/CSceneSwitcher.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace
{
// A host whose calls return at once: no key is down and the clock stays at 0, so no time goes into
// waiting or showing. Only with m_lpTarget set does Present do work of its own.
class CNullHost final : public CHost
{
  public:
    bool OpenWindow(const WindowOptions&) override { return true; }
    void CloseWindow() override {}
    bool PumpEvents() override { return true; }
    bool WaitEvents() override { return true; }
    void GetKeyboardState(CKeyboardState& state) override { state.fill(false); }
    void Present(const CDIB32& frame) override
    {
        // Makes the finished pixels count as used, so the compiler cannot drop drawing that
        // nothing reads.
        benchmark::DoNotOptimize(frame.GetPtr());
        if (!m_lpTarget)
        {
            return;
        }
        // What the SDL host would do without the window surface lent to the screen: copy the
        // changed rectangles into it.
        SDL_Surface* lpFrame = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(frame.GetPtr()), frame.GetWidth(), frame.GetHeight(), 32,
            frame.GetWidth() * 4, SDL_PIXELFORMAT_RGB888);
        for (const CRect& rc : frame.GetChanged())
        {
            SDL_Rect rcSrc{rc.left, rc.top, rc.Width(), rc.Height()}, rcDst = rcSrc;
            // SDL writes the clipped rectangle back into rcDst, which is why it is a separate copy
            // of rcSrc.
            SDL_BlitSurface(lpFrame, &rcSrc, m_lpTarget, &rcDst);
            // Sums the areas, so one full-screen rectangle adds 640 x 480 = 307200.
            m_nChangedPixels += int64_t{rc.Width()} * rc.Height();
        }
        SDL_FreeSurface(lpFrame);
        benchmark::ClobberMemory();
    }
    SDL_Surface* m_lpTarget = nullptr; // the window's surface, when copying into one
    int64_t m_nChangedPixels = 0;
    uint64_t GetTicks() override { return 0; }
    void Sleep(uint32_t) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
};

// The game set up as CApp::RunMain does, stopped at a scene; fnPrepare puts the scene into its
// heaviest state before each frame.
void RunScene(benchmark::State& st, int nScene, int nStage, int nLife,
              const std::function<void(CGameScene*, CApp&)>& fnPrepare)
{
    // Argument 1: each frame's changed rectangles are also copied into a window-like surface,
    // as a host would that does not lend the screen its memory.
    const bool bCopy = st.range(0) != 0;
    CSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888));
    const auto strOld = std::filesystem::current_path();
    // The process id keeps the folders of two benchmark programs running at once apart.
    const auto strDir =
        std::filesystem::temp_directory_path() / ("starcatch-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(strDir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // CApp is built.
    std::ofstream(strDir / "Starcatch.ini") << "[Info]\nPlayMaxStage=9\n";
    std::filesystem::current_path(strDir);
    {
        CNullHost host;
        host.m_lpTarget = bCopy ? target.get() : nullptr;
        CHost::SetCurrent(&host);
        CApp app;
        app.m_Screen.SetDisplayMode(false, 0, 0, 0);
        // Actors reach the application through this pointer, some in their constructors, so it
        // must be set before a scene is built.
        g_lpApp = &app;
        const std::string strData = STARCATCH_DATA_DIR;
        app.m_BallSheet.Load(strData + "/ball.bmp");
        app.m_TitleImage.Load(strData + "/title.bmp");
        app.m_StarSheet.Load(strData + "/star.bmp");
        // Both are set because the play and banner scenes read m_nStage while the title reads
        // m_nSelectStage.
        app.m_nStage = nStage;
        app.m_nSelectStage = nStage;
        app.m_nLife = nLife;
        {
            // This inner block ends before g_lpApp is cleared, so whatever the switcher's
            // destruction runs still finds the application.
            CSceneSwitcher switcher(new CSceneMaker(&app));
            switcher.SwitchTo(nScene);
            for (int i = 0; i < 3; ++i) // settle: the first frame builds the scene
            {
                app.m_KeyMap.Refresh();
                switcher.OnDraw(&app.m_Screen);
            }
            for (auto _ : st)
            {
                // Runs inside the timed loop, so its own cost is measured too. It has to come
                // before the draw, which advances the scene's counters and would otherwise carry
                // it out of the state under test.
                fnPrepare(switcher.GetCurrentScene(), app);
                app.m_KeyMap.Refresh();
                switcher.OnDraw(&app.m_Screen);
                app.m_Screen.Present(nullptr, true);
            }
            if (bCopy)
            {
                // kAvgIterations divides the total by the number of iterations, giving pixels per
                // frame.
                st.counters["changed_px"] = benchmark::Counter(
                    static_cast<double>(host.m_nChangedPixels), benchmark::Counter::kAvgIterations);
            }
        }
        g_lpApp = nullptr;
        CHost::SetCurrent(nullptr);
    }
    // The working directory is left before the folder is removed.
    std::filesystem::current_path(strOld);
    std::filesystem::remove_all(strDir);
}

void Frame_TitleDemo15Stars(benchmark::State& st)
{
    // Nothing to prepare: with no key down the title stays in its demonstration.
    RunScene(st, 0, 9, 10, [](CGameScene*, CApp&) {});
}
void Frame_TitleBurst(benchmark::State& st)
{
    RunScene(st, 0, 9, 10,
             [](CGameScene* s, CApp&)
             {
                 auto* t = static_cast<CTitleScene*>(s);
                 t->m_bBurst = true;
                 // A draw lowers this to 121 and the next frame puts it back, so the burst does
                 // not run out and start a game.
                 t->m_nBurst = 128;
             });
}
void Frame_BannerSpinOut(benchmark::State& st)
{
    RunScene(st, 1, 9, 10,
             [](CGameScene* s, CApp&)
             {
                 auto* b = static_cast<CStageStartScene*>(s);
                 // The banner turns every frame: a frame like the last would draw nothing.
                 static int s_nTurn = 0;
                 b->m_nPhase = 2;
                 b->m_nCount = 10;
                 // The draw adds 16 first, so the banner alternates between angles 80 and 88. The
                 // count goes from 10 to 11, well short of the 61 that would request the play
                 // scene.
                 b->m_nAngle = 64 + (s_nTurn++ & 1) * 8;
                 b->m_nRate = 50000;
                 b->m_nTextY = 210;
                 b->m_nOffsetX = 40;
             });
}
void Frame_PlayStage10(benchmark::State& st)
{
    // Written before each frame, so a star touching the player in one frame does not freeze the
    // field in the next.
    RunScene(st, 2, 9, 10, [](CGameScene*, CApp& app) { app.m_nResult = 0; });
}
// The field frozen under the failure message: each frame is the last one again.
void Frame_PlayFrozen(benchmark::State& st)
{
    RunScene(st, 2, 9, 10, [](CGameScene*, CApp& app) { app.m_nResult = 1; });
}
void Frame_Fade(benchmark::State& st)
{
    RunScene(st, 2, 9, 10,
             [](CGameScene* s, CApp& app)
             {
                 // Result 3 lands in the default branch of Show, the fade. The level returns to 30
                 // each time, so it cannot pass 60 and request the ending; after nine such frames,
                 // 9 x 30 = 270, the picture is fully black and the subtraction goes on over
                 // black.
                 app.m_nResult = 3;
                 static_cast<CPlayScene*>(s)->m_nFadeLevel = 30;
             });
}
void Frame_EndingPulseTwoCredits(benchmark::State& st)
{
    // Stage 10 lies past the stage tables, which the ending does not read. A life count of 0 is
    // not negative, so the headline is the congratulation.
    RunScene(st, 3, 10, 0,
             [](CGameScene* s, CApp&)
             {
                 auto* e = static_cast<CEndingScene*>(s);
                 e->m_nLine = 5;
                 e->m_nCount = 241;
                 int n = 0;
                 for (CActor* a : CActor::GetRegistry())
                 {
                     // Only living credits count, since dead ones can still be registered; the
                     // loop below tops them up to two.
                     n += dynamic_cast<CFloatText*>(a) != nullptr && a->m_bAlive;
                 }
                 for (; n < 2; ++n)
                 {
                     new CFloatText("Special Thanks To Sayuri & Nanae");
                 }
             });
}

// The library baseline: a play frame built from the fastest peer of every item.
void Frame_TypicalLibraryBaseline(benchmark::State& st)
{
    CBenchData& d = CBenchData::Get();
    // The view shares its memory with d.frame, so the drawing below overwrites the shared picture.
    CSurfacePtr dst(CBenchData::Wrap(d.frame, false));
    CDIB32 stars = d.starSheet, balls = d.ballSheet;
    CSurfacePtr star(CBenchData::Wrap(stars, true)), ball(CBenchData::Wrap(balls, true));
    // Run-length encoding lets SDL pass over whole runs of keyed pixels.
    SDL_SetSurfaceRLE(star.get(), 1);
    SDL_SetSurfaceRLE(ball.get(), 1);
    // Has no key because the stretch copies key-coloured pixels like others; the key set on
    // scratch then drops them in the blit.
    CSurfacePtr ballPlain(CBenchData::Wrap(balls, false));
    CSurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGB888));
    SDL_SetColorKey(scratch.get(), SDL_TRUE, balls.GetColorKey());
    CSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* lpRenderer = SDL_CreateSoftwareRenderer(target.get());
    SDL_Texture* lpTexture = SDL_CreateTexture(lpRenderer, SDL_PIXELFORMAT_RGB888,
                                               SDL_TEXTUREACCESS_STREAMING, 640, 480);
    for (auto _ : st)
    {
        SDL_FillRect(dst.get(), nullptr, 0);
        for (int i = 0; i < 50; ++i)
        {
            // Walks a 4 x 4 grid of cells 12 pixels apart: i = 6 is column 2, row 1, at (24, 12).
            SDL_Rect rs{12 * (i % 4), 12 * (i / 4 % 4), 11, 11};
            SDL_Rect rd{(i * 97) % 634, (i * 61) % 474, 11, 11};
            SDL_BlitSurface(star.get(), &rs, dst.get(), &rd);
        }
        for (int i = 0; i < 17; ++i)
        {
            // Two sprites use the cell the player is drawn from and fifteen the star's cell.
            SDL_Rect rs{i < 2 ? 0 : 64, 0, 64, 64};
            SDL_Rect rd{(i * 131) % 600 - 15, (i * 71) % 440 - 15, 64, 64};
            SDL_BlitSurface(ball.get(), &rs, dst.get(), &rd);
        }
        for (int i = 0; i < 10; ++i)
        {
            SDL_Rect rs{0, 0, 64, 64};
            SDL_SoftStretch(ballPlain.get(), &rs, scratch.get(), nullptr);
            // The same places as the status line's icons for ten lives, the last at x = 570.
            SDL_Rect rd{300 + 30 * i, 10, 32, 32};
            SDL_BlitSurface(scratch.get(), nullptr, dst.get(), &rd);
        }
        // The pitch is in bytes: 640 pixels of 4 bytes each.
        SDL_UpdateTexture(lpTexture, nullptr, d.frame.GetPtr(), 640 * 4);
        SDL_RenderCopy(lpRenderer, lpTexture, nullptr, nullptr);
        SDL_RenderPresent(lpRenderer);
        benchmark::ClobberMemory();
    }
    // The texture goes before the renderer that made it, and both before the target surface, which
    // its smart pointer frees on return.
    SDL_DestroyTexture(lpTexture);
    SDL_DestroyRenderer(lpRenderer);
}
} // namespace

// The argument is what RunScene reads as range(0): 0 measures without the copy into a window-like
// surface, 1 with it.
BENCHMARK(Frame_TitleDemo15Stars)->Arg(0)->Arg(1);
BENCHMARK(Frame_TitleBurst)->Arg(0)->Arg(1);
BENCHMARK(Frame_BannerSpinOut)->Arg(0)->Arg(1);
BENCHMARK(Frame_PlayStage10)->Arg(0)->Arg(1);
BENCHMARK(Frame_PlayFrozen)->Arg(0)->Arg(1);
BENCHMARK(Frame_Fade)->Arg(0)->Arg(1);
BENCHMARK(Frame_EndingPulseTwoCredits)->Arg(0)->Arg(1);
// Takes no argument, as it presents through its own renderer in each frame.
BENCHMARK(Frame_TypicalLibraryBaseline);
