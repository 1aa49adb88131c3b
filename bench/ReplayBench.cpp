// What recording a game costs: the key map's snapshot of a frame with and without the
// recorder behind it (a quiet frame, and one where a key changes every frame), and the bytes a
// whole game's recording takes, steered by keys or by a stick that moves every frame.
#include "platform/CHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/replay/CReplayRecorder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// A host whose keys and pads the benchmark sets.
class CInputHost : public CHost
{
  public:
    bool OpenWindow(const WindowOptions& /*options*/) override { return true; }
    void CloseWindow() override {}
    bool PumpEvents() override { return true; }
    bool WaitEvents() override { return true; }
    void GetKeyboardState(CKeyboardState& state) override { state = m_abKey; }
    void GetPadState(CPadState& state) override { state = m_Pad; }
    void Present(const CDIB32& /*frame*/) override {}
    uint64_t GetTicks() override { return 0; }
    void Sleep(uint32_t /*nMilliseconds*/) override {}
    void ShowMessage(const std::string& /*strTitle*/, const std::string& /*strText*/) override {}
    CKeyboardState m_abKey{};
    CPadState m_Pad{};
};

// A folder for the recording, removed afterwards.
struct CBenchDir
{
    std::string strPath;
    CBenchDir()
    {
        std::string s =
            (std::filesystem::temp_directory_path() / "starcatch-bench-XXXXXX").string();
        strPath = mkdtemp(s.data()) ? s : std::string{};
    }
    ~CBenchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(strPath, ec);
    }
};

// 0: no recorder; 1: recording a frame where nothing changed; 2: Up goes down or up each frame.
void Replay_KeyMapFrame(benchmark::State& st)
{
    CInputHost host;
    CKeyMap map(&host);
    CBenchDir dir;
    CReplayRecorder recorder;
    std::string strError;
    if (st.range(0) > 0)
    {
        recorder.Start(dir.strPath, nullptr, strError);
        CKeyMap::SetHook(&recorder);
    }
    int n = 0;
    for (auto _ : st)
    {
        if (st.range(0) == 2)
        {
            host.m_abKey[CKeys::kUp] = (++n & 1) != 0;
        }
        map.Refresh();
        benchmark::DoNotOptimize(map.IsKeyDown(CKeys::kVKeyUp));
    }
    CKeyMap::SetHook(nullptr);
}
BENCHMARK(Replay_KeyMapFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(300000);

// A whole game of ten stages, about 20 seconds each (6,000 frames): 0, steered by the arrow
// keys, a new direction every 4 to 12 frames and now and then two together; 1, by a pad's
// stick that moves every frame.
void Replay_WholeGameSize(benchmark::State& st)
{
    constexpr int kFrames = 6000;
    for (auto _ : st)
    {
        CBenchDir dir;
        CReplayRecorder recorder;
        std::string strError, strIni = "[Info]\r\nPlayMaxStage=3\r\n";
        recorder.Start(dir.strPath, &strIni, strError);
        CKeyboardState abKey{};
        CPadState pad;
        uint32_t nRandom = 1;
        const int aDir[] = {CKeys::kUp, CKeys::kDown, CKeys::kLeft, CKeys::kRight};
        for (int nFrame = 0, nNext = 0; nFrame < kFrames; ++nFrame)
        {
            nRandom = nRandom * 1664525u + 1013904223u;
            if (st.range(0) == 0 && nFrame == nNext)
            {
                abKey.fill(false);
                abKey[static_cast<size_t>(aDir[(nRandom >> 8) & 3])] = true;
                if (((nRandom >> 12) & 7) == 0)
                {
                    abKey[static_cast<size_t>(aDir[(nRandom >> 16) & 3])] = true;
                }
                nNext = nFrame + 4 + static_cast<int>((nRandom >> 20) % 9);
            }
            if (st.range(0) == 1)
            {
                pad.nLeftX = static_cast<int>((nRandom >> 8) % 65536) - 32768;
                pad.nLeftY = static_cast<int>((nRandom >> 16) % 65536) - 32768;
            }
            recorder.OnSnapshot(abKey, pad);
        }
        st.counters["bytes"] = static_cast<double>(recorder.GetSize());
        st.counters["bytes_per_frame"] = static_cast<double>(recorder.GetSize()) / kFrames;
        recorder.Abandon();
    }
}
BENCHMARK(Replay_WholeGameSize)->Arg(0)->Arg(1)->Iterations(3);
} // namespace
