// The game for 300,000 frames (nearly three hours of play) on a scripted player that goes
// through every scene, with the registry, the text layers and the process's memory watched.
#include "Starcatch/CApp.h"
#include "Starcatch/CStarcatch.h"
#include "platform/CHost.h"
#include "platform/actors/CActor.h"
#include "platform/loop/CSceneSwitcher.h"
#include "platform/loop/CWarningBox.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <unistd.h>

namespace
{
constexpr uint64_t kFrames = 300000;

long ResidentKiB()
{
    long nPages = 0, nResident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f)
    {
        if (std::fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
        {
            nResident = 0;
        }
        std::fclose(f);
    }
    return nResident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A player that presses keys by what is on screen, from a seeded generator.
class CSoakHost final : public CHost, public CFrameObserver
{
  public:
    bool OpenWindow(const WindowOptions&) override { return true; }
    void CloseWindow() override {}
    bool WaitEvents() override { return true; }
    uint64_t GetTicks() override { return m_nTicks; }
    void Sleep(uint32_t n) override { m_nTicks += n; }
    // Read, so that every frame is drawn: a screen nobody looks at draws nothing.
    void Present(const CDIB32& frame) override { m_nSum += frame.GetPixel(0, 0); }
    void ShowMessage(const std::string&, const std::string&) override {}
    void GetKeyboardState(CKeyboardState& state) override { state = m_abKey; }

    bool PumpEvents() override
    {
        if (++m_nFrame > kFrames)
        {
            return false;
        }
        Choose();
        return true;
    }

    void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool, bool bQuit) override
    {
        m_nScene = switcher.GetCurrentId();
        m_nResult = app.m_nResult;
        m_bQuit = m_bQuit || bQuit;
        m_setSeen.insert(m_nScene * 10 + (m_nScene == 2 ? m_nResult : 0));
        m_nMaxActors = std::max(m_nMaxActors, CActor::GetRegistry().size());
        m_nMaxLayers = std::max(m_nMaxLayers, app.m_Screen.GetLayers().size());
        if (m_nFrame == 20000)
        {
            m_nRssWarm = ResidentKiB();
        }
        if (m_nFrame == kFrames)
        {
            m_nRssEnd = ResidentKiB();
        }
    }

    std::set<int> m_setSeen;
    size_t m_nMaxActors = 0;
    size_t m_nMaxLayers = 0;
    long m_nRssWarm = 0;
    long m_nRssEnd = 0;
    bool m_bQuit = false;
    uint64_t m_nFrame = 0;
    uint64_t m_nSum = 0;

  private:
    void Tap(int nKey) { m_abKey[static_cast<size_t>(nKey)] = !m_abKey[static_cast<size_t>(nKey)]; }
    bool Chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_Random) == 0; }

    void Choose()
    {
        using enum CKeys::EScan;
        constexpr int aArrow[] = {kUp,      kDown,    kLeft,    kRight,
                                  kKeypad8, kKeypad2, kKeypad4, kKeypad6};
        // Release what a tap pressed last frame.
        for (int k : {kEsc, kSpace, kF2, kF3, kEnter})
        {
            m_abKey[static_cast<size_t>(k)] = false;
        }
        if (Chance(500))
        {
            Tap(Chance(2) ? kF3 : kEnter);
        }
        switch (m_nScene)
        {
        case 0: // title: wander through the selection, then start; never quit
            if (Chance(90))
            {
                Tap(aArrow[2 + std::uniform_int_distribution<int>(0, 1)(m_Random)]);
            }
            if (Chance(40))
            {
                Tap(kF2);
            }
            break;
        case 2:
            if (m_nResult == 1 || m_nResult == 2)
            {
                if (Chance(20))
                {
                    Tap(kSpace);
                    if (Chance(10))
                    {
                        Tap(kEsc); // both at once: the stage start wins
                    }
                }
            }
            else if (Chance(4000))
            {
                Tap(kEsc);
            }
            if (Chance(6))
            {
                const int k = aArrow[std::uniform_int_distribution<int>(0, 7)(m_Random)];
                m_abKey[static_cast<size_t>(k)] = Chance(2);
            }
            break;
        case 3:
            if (Chance(400))
            {
                Tap(kEsc);
            }
            break;
        default:
            break;
        }
    }

    std::mt19937 m_Random{20261218};
    CKeyboardState m_abKey{};
    uint64_t m_nTicks = 0;
    int m_nScene = -1;
    int m_nResult = 0;
};
} // namespace

TEST(Soak, ThreeHundredThousandFramesThroughEveryScene)
{
    const auto strOld = std::filesystem::current_path();
    const auto strDir =
        std::filesystem::temp_directory_path() / ("starcatch-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(strDir);
    std::filesystem::create_directory_symlink(STARCATCH_DATA_DIR, strDir / "data");
    std::filesystem::current_path(strDir);

    CSoakHost host;
    CApp::SetFrameObserver(&host);
    const int nCode = CStarcatch::Run(host);
    CApp::SetFrameObserver(nullptr);
    std::filesystem::current_path(strOld);
    std::filesystem::remove_all(strDir);

    EXPECT_EQ(nCode, 0);
    EXPECT_FALSE(host.m_bQuit);
    EXPECT_EQ(host.m_nFrame, kFrames + 1);
    EXPECT_EQ(CWarningBox::GetCount(), 0);
    // Title, banner, play, both messages, the fade, the ending.
    EXPECT_EQ(host.m_setSeen, (std::set<int>{0, 10, 20, 21, 22, 23, 30}));
    // 50 stars, player, ball, 15 orbiting stars and the status line at most; the title's
    // four menu lines at most.
    EXPECT_LE(host.m_nMaxActors, 68u);
    EXPECT_LE(host.m_nMaxLayers, 4u);
    EXPECT_TRUE(CActor::GetRegistry().empty());
    // Memory stays flat after warming up: within 16 MiB over 280,000 frames.
    std::printf("resident memory: %ld KiB at frame 20000, %ld KiB at the end\n", host.m_nRssWarm,
                host.m_nRssEnd);
    EXPECT_LT(host.m_nRssEnd - host.m_nRssWarm, 16 * 1024);
}
