// The game in a web page. With "--test" first (the page's test mode) it is the headless
// runner instead: a key script on a virtual clock, writing the same trace as on the desktop.
// With "--replay FILE" it plays a recording the player opened, as starcatch --replay does.
#include "Starcatch/CActionTable.h"
#include "Starcatch/CApp.h"
#include "Starcatch/CReplayLabel.h"
#include "Starcatch/CStarcatch.h"
#include "platform/host/browser/CBrowserHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/menu/COptionsMenu.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayHost.h"
#include "platform/replay/CReplayRecorder.h"
#include "platform/store/CSettings.h"
#include "tools/headless/CHeadlessRunner.h"
#include "web/CPageFrames.h"
#include "web/CPageRecordings.h"

#include <cstdio>
#include <emscripten.h>
#include <string>
#include <sys/stat.h>
#include <vector>

EM_JS(void, StarcatchEnded, (int nCode), { Module.starcatchEnded(nCode); });

namespace
{
// The page's game is recorded as the desktop's is; the page keeps the recording in IndexedDB.
CReplayRecorder* s_lpRecorder = nullptr;
CReplayLabel* s_lpLabel = nullptr;
std::string s_strRecording;
CBrowserHost* s_lpHost = nullptr;
// Beside the progress file, in the folder the page keeps in IndexedDB (the game runs there).
constexpr const char* kSettingsFile = "settings.ini";
} // namespace

// Another tab saved the settings; the page has put them in place.
extern "C" EMSCRIPTEN_KEEPALIVE void starcatch_settings_reload()
{
    if (s_lpHost)
    {
        s_lpHost->ReloadSettings();
    }
}

// How far the game got, a line end, then the recording so far; "" for a game that never left
// the title. The page asks for it to keep it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starcatch_recording()
{
    s_strRecording.clear();
    if (s_lpRecorder && s_lpLabel && s_lpLabel->LeftTitle())
    {
        const std::string strText = s_lpRecorder->GetTextSoFar();
        if (!strText.empty())
        {
            s_strRecording = s_lpLabel->HowFar() + "\n" + strText;
        }
    }
    return s_strRecording.c_str();
}

// Another tab's higher stage was just taken over: the title selects it, as a fresh tab's does.
extern "C" EMSCRIPTEN_KEEPALIVE void starcatch_select_highest()
{
    if (g_lpApp)
    {
        g_lpApp->m_nSelectStage = g_lpApp->GetPlayMaxStage();
    }
}

namespace
{
// The recording at its pace, from the progress it carries; nothing is written.
int Replay(const std::string& strFile)
{
    std::string strError;
    CReplayFile replay;
    if (!replay.Load(strFile, strError))
    {
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        return 1;
    }
    CBrowserHost host;
    std::string strStore = replay.GetIni();
    CApp::SetStoreText(&strStore);
    CPageFrames frames;
    CApp::SetFrameObserver(&frames);
    CReplayHost replayHost(host, replay.GetScript(), replay.GetFrameCount(),
                           replay.GetKeyBindings());
    const int nCode = CStarcatch::Run(replayHost);
    CApp::SetFrameObserver(nullptr);
    CApp::SetStoreText(nullptr);
    return nCode;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> astrArg(argv + 1, argv + argc);
    int nCode;
    CReplayRecorder recorder;
    CPageFrames frames;
    CReplayLabel label(&frames);
    if (!astrArg.empty() && astrArg[0] == "--test")
    {
        astrArg.erase(astrArg.begin());
        umask(022); // as the browser host does: the runtime's own mask is 0777
        nCode = CHeadlessRunner::Main(astrArg);
    }
    else if (astrArg.size() == 2 && astrArg[0] == "--replay")
    {
        nCode = Replay(astrArg[1]);
    }
    else
    {
        CBrowserHost host;
        CSettings settings;
        std::string strWarning;
        if (!settings.Load(kSettingsFile, strWarning))
        {
            std::fprintf(stderr, "starcatch: %s\n", strWarning.c_str());
            host.ShowMessage("Starcatch", strWarning);
        }
        CActionTable::Install(); // the touch controls and help name the actions' keys at once
        host.UseSettings(&settings);
        CPageRecordings recordings;
        COptionsMenu menu(settings, CSettingInfo::kPage, &recordings, &host);
        host.SetPauseMenu(&menu);
        s_lpHost = &host;
        std::string strError;
        mkdir("/replays", 0700);
        if (recorder.Start("/replays", nullptr, strError))
        {
            // Taken at the first frame: what the game has read by then.
            recorder.SetStartSource(CReplayRecorder::GameStart(host, CApp::GetIniPath()));
            s_lpRecorder = &recorder;
            s_lpLabel = &label;
            CKeyMap::SetHook(&recorder);
            CApp::SetFrameObserver(&label);
        }
        else
        {
            std::fprintf(stderr, "starcatch: games are not recorded: %s\n", strError.c_str());
            CApp::SetFrameObserver(&frames);
        }
        nCode = CStarcatch::Run(host);
        recorder.SetStartSource({}); // the host goes with this block
        CKeyMap::SetHook(nullptr);
        CApp::SetFrameObserver(nullptr);
        s_lpHost = nullptr;
        host.SetPauseMenu(nullptr);
        host.UseSettings(nullptr);
    }
    StarcatchEnded(nCode); // the page takes the last of the recording here
    s_lpRecorder = nullptr;
    s_lpLabel = nullptr;
    return nCode;
}
