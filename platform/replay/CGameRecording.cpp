#include "platform/replay/CGameRecording.h"

#include "platform/CHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/replay/CReplayShelf.h"
#include "platform/store/CFile.h"
#include "platform/store/CProfile.h"

#include <cstdio>

void CGameRecording::Start(CHost& host, const std::string& strSettingsPath,
                           const std::string& strIniPath)
{
    std::string strWarning;
    m_nKeep = CReplayShelf::ReadKeep(strSettingsPath, strWarning);
    if (!strWarning.empty())
    {
        std::fprintf(stderr, "starcatch: %s\n", strWarning.c_str());
    }
    if (m_nKeep == 0)
    {
        return;
    }
    m_strDir = CReplayShelf::DefaultDir();
    std::string strIni, strError;
    const bool bIni = CFile::ReadWhole(strIniPath, CProfile::kMaxFileSize, strIni, strError) ==
                      CFile::EOpen::Opened;
    if (!CReplayShelf::Prepare(m_strDir, strError) ||
        !m_Recorder.Start(m_strDir, bIni ? &strIni : nullptr, strError))
    {
        std::fprintf(stderr, "starcatch: games are not recorded: %s\n", strError.c_str());
        host.ShowTrouble("Starcatch cannot record your games:\n" + strError);
        return;
    }
    m_Recorder.SetKeyBindings(host.GetKeyBindings());
    CKeyMap::SetHook(&m_Recorder);
}

void CGameRecording::Finish(CHost& host, const std::string& strHowFar)
{
    CKeyMap::SetHook(nullptr);
    if (!m_Recorder.IsRecording())
    {
        return;
    }
    if (strHowFar.empty())
    {
        m_Recorder.Abandon();
        return;
    }
    std::string strError;
    const std::string strName = CReplayShelf::NameFor(m_strDir, m_nStart, strHowFar);
    if (!m_Recorder.Finish(m_strDir + "/" + strName, strError))
    {
        std::fprintf(stderr, "starcatch: this game is not recorded: %s\n", strError.c_str());
        host.ShowTrouble("Starcatch cannot keep the recording of this game:\n" + strError);
        return;
    }
    CReplayShelf::Prune(m_strDir, m_nKeep);
}
