// The floor the running game is measured against: a bare SDL2 program with the game's
// subsystems (video, game controllers) and its 640 x 480 window, that only takes the window
// system's events and sleeps to the next 30 fps slot with the game's own frame timer. It draws
// nothing. Runs until its window is closed. Usage: starcatch-bare-loop
#include "platform/CHost.h"
#include "platform/loop/CFrameTimer.h"

#include <SDL.h>
#include <cstdio>

namespace
{
class CSdlClock : public CClock
{
  public:
    uint64_t GetTicks() override { return SDL_GetTicks64(); }
    void Sleep(uint32_t nMilliseconds) override { SDL_Delay(nMilliseconds); }
};

struct CSdlSession
{
    bool bOk = SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
    ~CSdlSession() { SDL_Quit(); }
};

struct CWindow
{
    SDL_Window* lp = SDL_CreateWindow("Starcatch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      640, 480, SDL_WINDOW_BORDERLESS);
    ~CWindow()
    {
        if (lp)
        {
            SDL_DestroyWindow(lp);
        }
    }
};
} // namespace

int main()
{
    CSdlSession sdl;
    if (!sdl.bOk)
    {
        std::fprintf(stderr, "starcatch-bare-loop: %s\n", SDL_GetError());
        return 1;
    }
    CWindow window;
    if (!window.lp)
    {
        std::fprintf(stderr, "starcatch-bare-loop: %s\n", SDL_GetError());
        return 1;
    }
    CSdlClock clock;
    CFrameTimer timer(&clock);
    timer.SetFrameRate(30);
    for (;;)
    {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
        {
            if (ev.type == SDL_QUIT)
            {
                return 0;
            }
        }
        timer.PaceFrame();
    }
}
