/*
 * Connects the recorder to the key map for one game and decides at the end whether the recording
 * stays. Start prepares the folder, starts the recorder and hooks it in; Finish unhooks it, then
 * either abandons the recording or names it, stores it and prunes the folder.
 */
#include "platform/replay/CGameRecording.h"

#include "platform/CHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/replay/CReplayShelf.h"
#include "platform/store/CSettings.h"

#include <cstdio>

void CGameRecording::Start(CHost& host, const CSettings& settings, const std::string& strIniPath)
{
    m_lpSettings = &settings;
    if (settings.GetInt("Replays", "Keep") == 0)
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
    m_Recorder.SetStartSource(CReplayRecorder::GameStart(host, strIniPath));
    // Comes last, so that the key map is not given a recorder that failed to start.
    CKeyMap::SetHook(&m_Recorder);
}

void CGameRecording::Finish(CHost& host, const std::string& strHowFar)
{
    CKeyMap::SetHook(nullptr);
    if (!m_Recorder.IsRecording())
    {
        return;
    }
    const int nKeep = m_lpSettings->GetInt("Replays", "Keep");
    if (strHowFar.empty() || nKeep == 0)
    {
        m_Recorder.Abandon();
        return;
    }
    std::string strError;
    const std::string strName = CReplayShelf::NameFor(m_strDir, m_nStart, strHowFar);
    if (!m_Recorder.Finish(m_strDir + "/" + strName, strError))
    {
        if (!strError.empty()) // else said as it failed
        {
            std::fprintf(stderr, "starcatch: this game is not recorded: %s\n", strError.c_str());
            host.ShowTrouble("Starcatch cannot keep the recording of this game:\n" + strError);
        }
        return;
    }
    // Reached only when the new recording was kept, so a failed one costs no older recording its
    // place.
    CReplayShelf::Prune(m_strDir, nKeep, strName);
}
