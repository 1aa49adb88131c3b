// The desktop game: one copy per program file and user, in an SDL2 window.
#include "Starcatch/CApp.h"
#include "Starcatch/CCommandLine.h"
#include "Starcatch/CFrameCrcLog.h"
#include "Starcatch/CReplayLabel.h"
#include "Starcatch/CStarcatch.h"
#include "Starcatch/CWindowReplay.h"
#include "platform/host/sdl/CDesktopStart.h"
#include "platform/host/sdl/CSdlHost.h"
#include "platform/loop/CProgramArgs.h"
#include "platform/loop/CStdStreams.h"
#include "platform/menu/COptionsMenu.h"
#include "platform/replay/CChildProgram.h"
#include "platform/replay/CGameRecording.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayShelf.h"
#include "platform/replay/CShelfRecordings.h"
#include "platform/store/CSettings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// settings.ini, read once for the whole start: the window, the keys, the recordings kept and
// the options all use this one.
void UseSettings(CSdlHost& host, CSettings& settings)
{
    std::string strWarning;
    if (!settings.Load(CSettings::DefaultPath(), strWarning))
    {
        std::fprintf(stderr, "starcatch: %s\n", strWarning.c_str());
    }
    host.UseSettings(&settings);
}

// Nothing is written by a replay, not even a display change: it may run beside the game.
int Replay(CSdlHost& host, CDesktopStart& start, CSettings& settings, const std::string& strFile)
{
    CReplayFile replay;
    std::string strError;
    if (!replay.Load(strFile, strError))
    {
        return start.Fail(strError);
    }
    if (!start.CheckDisplay())
    {
        return CDesktopStart::kExitFailed;
    }
    UseSettings(host, settings);
    settings.SetWritable(false);
    return CWindowReplay::Run(host, replay);
}

// A game in the window, recorded into the replays folder.
int Play(CSdlHost& host, CSettings& settings)
{
    UseSettings(host, settings);
    // The pause menu: its options change these settings, shown and saved at once; its
    // recordings are the replays folder's, each played by this program as --replay plays it.
    CShelfRecordings recordings(host, CReplayShelf::DefaultDir(), CChildProgram::OwnPath());
    COptionsMenu menu(settings, CSettingInfo::kDesktop, &recordings, &host);
    host.UseMenu(&menu);
    CGameRecording recording;
    recording.Start(host, settings, CApp::GetIniPath());
    CFrameCrcLog crcs;
    CReplayLabel label(crcs.Get());
    CApp::SetFrameObserver(&label);
    const int nCode = CStarcatch::Run(host);
    CApp::SetFrameObserver(nullptr);
    recording.Finish(host, label.LeftTitle() ? label.HowFar() : "");
    host.UseMenu(nullptr);
    return nCode;
}
} // namespace

int main(int argc, char** argv)
{
    CStdStreams::OpenClosed();
    const CProgramArgs args(argc, argv);
    std::vector<std::string> astrArg = args.GetAll();
    if (!astrArg.empty())
    {
        astrArg.erase(astrArg.begin()); // the program's own name
    }
    const CCommandLine line(astrArg);
    int nExit = 0;
    if (line.Answer(nExit))
    {
        return nExit;
    }
    // Made before the host and gone after it: the host holds on to it.
    CSettings settings;
    CSdlHost host;
    CDesktopStart start(host);
    switch (line.GetAction())
    {
    case CCommandLine::EAction::Replay:
        return Replay(host, start, settings, line.GetValue());
    case CCommandLine::EAction::StartupError:
        // The menu's launcher has no terminal to speak to: the game says it where the player
        // looks.
        return start.Fail(line.GetValue());
    default:
        break;
    }
    // Before the lock: a copy that can show nothing must not keep the real one from starting.
    if (!start.CheckDisplay())
    {
        return CDesktopStart::kExitFailed;
    }
    if (!start.TakeLock(nExit))
    {
        return nExit;
    }
    return Play(host, settings);
}
