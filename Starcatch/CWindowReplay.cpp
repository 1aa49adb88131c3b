/*
 * Plays a recording through the normal game run, with the store text and the frame observer
 * swapped in around it. CApp keeps bare pointers to these locals, so both are cleared before they
 * go.
 */
#include "Starcatch/CWindowReplay.h"

#include "Starcatch/CApp.h"
#include "Starcatch/CFrameCrcLog.h"
#include "Starcatch/CStarcatch.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayHost.h"

#include <string>

int CWindowReplay::Run(CHost& host, const CReplayFile& replay)
{
    std::string strStore = replay.GetIni();
    CApp::SetStoreText(&strStore);
    CFrameCrcLog crcs;
    CApp::SetFrameObserver(crcs.Get());
    CReplayHost replayHost(host, replay.GetScript(), replay.GetFrameCount(),
                           replay.GetKeyBindings());
    const int nCode = CStarcatch::Run(replayHost);
    CApp::SetFrameObserver(nullptr);
    CApp::SetStoreText(nullptr);
    return nCode;
}
