// The desktop game: one copy per program file and user, in an SDL2 window.
#include "Starcatch/CApp.h"
#include "Starcatch/CCommandLine.h"
#include "Starcatch/CFrameCrcLog.h"
#include "Starcatch/CReplayLabel.h"
#include "Starcatch/CStarcatch.h"
#include "platform/host/sdl/CDisplaySettings.h"
#include "platform/host/sdl/CInstanceLock.h"
#include "platform/host/sdl/CSdlHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/loop/CProgramArgs.h"
#include "platform/loop/CStdStreams.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayHost.h"
#include "platform/replay/CReplayRecorder.h"
#include "platform/replay/CReplayShelf.h"
#include "platform/store/CFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr const char* kStartupError = "--startup-error";

// The display tests' check of what the window was given (STARCATCH_FRAME_CRCS=FILE).
struct CCrcLogFile
{
    std::unique_ptr<FILE, int (*)(FILE*)> lpFile{nullptr, std::fclose};
    std::unique_ptr<CFrameCrcLog> lpLog;
    CCrcLogFile()
    {
        const char* lpPath = std::getenv("STARCATCH_FRAME_CRCS");
        if (lpPath && *lpPath)
        {
            lpFile.reset(std::fopen(lpPath, "w"));
            if (lpFile)
            {
                lpLog = std::make_unique<CFrameCrcLog>(lpFile.get());
            }
        }
    }
};

// starcatch --replay FILE: the recorded game in the window, at its pace, from the progress it
// carries; nothing is written.
int Replay(CSdlHost& host, const std::string& strFile)
{
    std::string strText, strError;
    CReplayFile replay;
    if (CFile::ReadWhole(strFile, CReplayFile::kMaxSize, strText, strError) != CFile::EOpen::Opened)
    {
        std::fprintf(stderr, "starcatch: cannot read %s: %s\n", strFile.c_str(),
                     strError.empty() ? "no such file" : strError.c_str());
        return 1;
    }
    if (!replay.Parse(strText, strError))
    {
        std::fprintf(stderr, "starcatch: %s: %s\n", strFile.c_str(), strError.c_str());
        return 1;
    }
    if (!host.CheckDisplay(strError))
    {
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        return 1;
    }
    std::string strStore = replay.GetIni();
    CApp::SetStoreText(&strStore);
    CCrcLogFile crcs;
    CApp::SetFrameObserver(crcs.lpLog.get());
    CReplayHost replayHost(host, replay.GetScript(), replay.GetFrameCount(),
                           replay.GetKeyBindings());
    const int nCode = CStarcatch::Run(replayHost);
    CApp::SetFrameObserver(nullptr);
    CApp::SetStoreText(nullptr);
    return nCode;
}

// Every game in the window is recorded into the replays folder, unless the settings keep none.
class CGameRecording
{
  public:
    CGameRecording() : m_nStart(std::time(nullptr)) {}

    void Start(CHost& host)
    {
        std::string strWarning;
        m_nKeep = CReplayShelf::ReadKeep(CDisplaySettings::DefaultPath(), strWarning);
        if (!strWarning.empty())
        {
            std::fprintf(stderr, "starcatch: %s\n", strWarning.c_str());
        }
        if (m_nKeep == 0)
        {
            return;
        }
        m_strDir = CReplayShelf::DefaultDir();
        std::string strError;
        if (!CReplayShelf::Prepare(m_strDir, strError) ||
            !m_Recorder.Start(m_strDir, nullptr, strError))
        {
            std::fprintf(stderr, "starcatch: games are not recorded: %s\n", strError.c_str());
            host.ShowTrouble("Starcatch cannot record your games:\n" + strError);
            return;
        }
        // Taken at the first frame: what the window and the game have read by then.
        m_Recorder.SetStartSource(CReplayRecorder::GameStart(host, CApp::GetIniPath()));
        CKeyMap::SetHook(&m_Recorder);
    }

    CFrameObserver* Observer(CFrameObserver* lpNext)
    {
        m_Label = CReplayLabel(lpNext);
        return &m_Label;
    }

    // Keeps the recording of a game that left the title, under its name.
    void Finish(CHost& host)
    {
        CKeyMap::SetHook(nullptr);
        if (!m_Recorder.IsRecording())
        {
            return;
        }
        if (!m_Label.LeftTitle())
        {
            m_Recorder.Abandon();
            return;
        }
        std::string strError;
        const std::string strName = CReplayShelf::NameFor(m_strDir, m_nStart, m_Label.HowFar());
        if (!m_Recorder.Finish(m_strDir + "/" + strName, strError))
        {
            if (!strError.empty()) // else said as it failed
            {
                std::fprintf(stderr, "starcatch: this game is not recorded: %s\n",
                             strError.c_str());
                host.ShowTrouble("Starcatch cannot keep the recording of this game:\n" +
                                 strError);
            }
            return;
        }
        CReplayShelf::Prune(m_strDir, m_nKeep, strName);
    }

  private:
    time_t m_nStart;
    int m_nKeep = 0;
    std::string m_strDir;
    CReplayRecorder m_Recorder;
    CReplayLabel m_Label;
};
} // namespace

int main(int nArgs, char** lpArgs)
{
    CStdStreams::OpenClosed();
    CProgramArgs args(nArgs, lpArgs);
    const int argc = args.GetCount();
    char** const argv = args.GetArgv();
    int nExit = 0;
    if (CCommandLine::Answer(argc, argv, nExit))
    {
        return nExit;
    }
    std::string strError, strReplay;
    if (CCommandLine::FindReplay(argc, argv, strReplay, strError))
    {
        // Nothing is written by a replay: it may run beside the game.
        CSdlHost host;
        return Replay(host, strReplay);
    }
    if (!strError.empty())
    {
        std::fprintf(stderr, "starcatch: %s\n%s", strError.c_str(), CCommandLine::Usage());
        return 1;
    }
    const std::string strProgram = CInstanceLock::ProgramKey();

    CSdlHost host;
    // The menu's launcher has no terminal to speak to: it hands what stops the start to the
    // game, which says it where the player looks.
    if (argc == 3 && std::string(argv[1]) == kStartupError)
    {
        std::fprintf(stderr, "starcatch: %s\n", argv[2]);
        if (host.CheckDisplay(strError))
        {
            host.ShowMessage("Starcatch", std::string("Starcatch cannot start:\n") + argv[2]);
        }
        return 1;
    }
    // Before the lock: a copy that can show nothing must not keep the real one from starting.
    if (!host.CheckDisplay(strError))
    {
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        return 1;
    }
    CInstanceLock lock;
    switch (lock.Acquire(strProgram, strError))
    {
    case CInstanceLock::EResult::OtherRunning:
        return 0; // the running copy has been asked to come to the front
    case CInstanceLock::EResult::NotAnswering:
        // Started from a menu, the player sees no standard error.
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        host.ShowMessage("Starcatch", strError);
        return 1;
    case CInstanceLock::EResult::Unavailable:
        std::fprintf(stderr, "starcatch: running without the single-copy check: %s\n",
                     strError.c_str());
        break;
    case CInstanceLock::EResult::Acquired:
        break;
    }
    host.SetInstanceLock(&lock);
    CGameRecording recording;
    recording.Start(host);
    CCrcLogFile crcs;
    CApp::SetFrameObserver(recording.Observer(crcs.lpLog.get()));
    const int nCode = CStarcatch::Run(host);
    CApp::SetFrameObserver(nullptr);
    recording.Finish(host);
    return nCode;
}
