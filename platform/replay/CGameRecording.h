#pragma once

#include "platform/replay/CReplayRecorder.h"

#include <ctime>
#include <string>

class CHost;
class CSettings;

// The window's recording of every game, behind the key map, into the replays folder, unless
// the settings keep none. What stops it is said once on standard error; the game goes on.
class CGameRecording
{
  public:
    CGameRecording() : m_nStart(std::time(nullptr)) {}

    // settings say how many are kept (they outlive the recording); strIniPath: the progress
    // file the game starts from; the host gives the player's key lines in force.
    void Start(CHost& host, const CSettings& settings, const std::string& strIniPath);
    // Keeps the recording under a name that says how far the game got (strHowFar), or drops
    // it when the game never left the title (strHowFar empty) or the settings now keep none;
    // then prunes the folder to what they keep now, so a change in the options counts for the
    // game it was made in. What goes wrong is also shown by the host where the player sees no
    // standard error.
    void Finish(CHost& host, const std::string& strHowFar);

  private:
    time_t m_nStart;
    const CSettings* m_lpSettings = nullptr;
    std::string m_strDir;
    CReplayRecorder m_Recorder;
};
