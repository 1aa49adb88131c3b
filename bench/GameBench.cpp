// The whole game in its real frame loop on SDL's dummy video driver, paced to 30 frames a
// second as on the desktop: processor time a frame on the title and in play, to set beside
// the kit's frame benchmarks and the library baseline. Usage: starcatch-game-bench [FRAMES]
#include "CStarcatch.h"
#include "host/CSdlHost.h"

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

// The SDL host with a scripted keyboard: F2 once the title has been measured, then nothing,
// so the play scene runs (and freezes under its message when a star meets the player).
class CBenchHost : public CSdlHost
{
  public:
    explicit CBenchHost(int nFrames) : m_nFrames(nFrames) {}
    bool PumpEvents() override
    {
        CSdlHost::PumpEvents();
        ++m_nFrame;
        const int nPlayFrom = m_nFrames + 160; // after the burst and the banner
        if (m_nFrame == 11)
        {
            m_dTitleStart = CpuSeconds();
        }
        if (m_nFrame == 11 + m_nFrames)
        {
            m_dTitle = (CpuSeconds() - m_dTitleStart) / m_nFrames;
        }
        if (m_nFrame == nPlayFrom)
        {
            m_dPlayStart = CpuSeconds();
        }
        if (m_nFrame == nPlayFrom + m_nFrames)
        {
            m_dPlay = (CpuSeconds() - m_dPlayStart) / m_nFrames;
            return false;
        }
        return true;
    }
    void GetKeyboardState(CKeyboardState& state) override
    {
        state.fill(false);
        state[0x3C] = m_nFrame == 12 + m_nFrames; // F2
    }
    double m_dTitle = 0, m_dPlay = 0;

  private:
    int m_nFrames;
    int m_nFrame = 0;
    double m_dTitleStart = 0, m_dPlayStart = 0;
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
    const int nCode = CStarcatch::Run(host);
    unlink("Starcatch.ini");
    rmdir(acDir);
    const double dSlot = 1.0 / 30.0;
    std::printf("title: %.1f us of processor time a frame (%.2f %% of a core)\n", host.m_dTitle * 1e6,
                100.0 * host.m_dTitle / dSlot);
    std::printf("play:  %.1f us of processor time a frame (%.2f %% of a core)\n", host.m_dPlay * 1e6,
                100.0 * host.m_dPlay / dSlot);
    return nCode;
}
