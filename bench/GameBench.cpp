// The whole game in its real frame loop on SDL's dummy video driver, paced to 30 frames a
// second as on the desktop: processor time a frame on the title, in play and on the ending,
// to set beside the kit's frame benchmarks and the library baseline. The ending comes after
// ten failed stages, about two minutes in. Usage: starcatch-game-bench [FRAMES]
#include "Starcatch/CApp.h"
#include "Starcatch/CStarcatch.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/host/sdl/CSdlHost.h"
#include "platform/loop/CSceneSwitcher.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace
{
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A stretch of frames of one scene, timed from its 11th frame on.
struct CSpan
{
    int nFrames = 0;
    int nSeen = 0;
    double dStart = 0;
    double dPerFrame = 0;
    bool Count()
    {
        ++nSeen;
        if (nSeen == 11)
        {
            dStart = CpuSeconds();
        }
        if (nSeen == 11 + nFrames)
        {
            dPerFrame = (CpuSeconds() - dStart) / nFrames;
        }
        return nSeen >= 11 + nFrames;
    }
};

// The SDL host with a scripted keyboard: F2 once the title has been measured, nothing while
// play is measured (the stage fails and freezes under its message), then Space now and then
// to retry until the lives are gone and the ending runs.
class CBenchHost : public CSdlHost, public CFrameObserver
{
  public:
    explicit CBenchHost(int nFrames)
    {
        m_Title.nFrames = m_Play.nFrames = m_Ending.nFrames = nFrames;
    }
    bool PumpEvents() override
    {
        CSdlHost::PumpEvents();
        ++m_nFrame;
        return !m_bDone;
    }
    void GetKeyboardState(CKeyboardState& state) override
    {
        state.fill(false);
        state[CKeys::kF2] = m_bTitleDone && m_nScene == CSceneMaker::kTitle;
        state[CKeys::kSpace] = m_bPlayDone && m_nFrame % 20 == 0;
    }
    void OnFrameEnd(const CApp&, const CSceneSwitcher& switcher, bool, bool) override
    {
        m_nScene = switcher.GetCurrentId();
        if (m_nScene == CSceneMaker::kTitle && !m_bTitleDone)
        {
            m_bTitleDone = m_Title.Count();
        }
        // From the banner's end: play, then its frozen failure, as a player who waits sees it.
        if (m_nScene == CSceneMaker::kPlay && !m_bPlayDone)
        {
            m_bPlayDone = m_Play.Count();
        }
        if (m_nScene == CSceneMaker::kEnding)
        {
            m_bDone = m_Ending.Count();
        }
    }
    CSpan m_Title, m_Play, m_Ending;

  private:
    int m_nFrame = 0;
    int m_nScene = -1;
    bool m_bTitleDone = false, m_bPlayDone = false, m_bDone = false;
};
} // namespace

int main(int argc, char** argv)
{
    const int nFrames = argc > 1 ? std::atoi(argv[1]) : 300;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A directory of its own for the progress file, as a first run.
    char acDir[] = "/tmp/starcatch-game-bench-XXXXXX";
    if (!mkdtemp(acDir) || chdir(acDir) != 0)
    {
        return 1;
    }
    CBenchHost host(nFrames > 0 ? nFrames : 300);
    CApp::SetFrameObserver(&host);
    const int nCode = CStarcatch::Run(host);
    CApp::SetFrameObserver(nullptr);
    unlink("Starcatch.ini");
    rmdir(acDir);
    const double dSlot = 1.0 / 30.0;
    for (const auto& [lpName, lpSpan] :
         {std::pair{"title: ", &host.m_Title}, std::pair{"play:  ", &host.m_Play},
          std::pair{"ending:", &host.m_Ending}})
    {
        std::printf("%s %.1f us of processor time a frame (%.2f %% of a core)\n", lpName,
                    lpSpan->dPerFrame * 1e6, 100.0 * lpSpan->dPerFrame / dSlot);
    }
    return nCode;
}
