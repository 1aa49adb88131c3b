#pragma once

#include "platform/loop/CRecordingList.h"

#include <string>
#include <vector>

class CHost;

// The window's recordings: those of the replays folder (CReplayShelf's names only), newest
// first, their date and how far the game got read from the name. One is played by the program
// itself, as `--replay FILE`, in a window of its own; this one's window keeps answering (its
// picture repainted, a close taken) until that has ended.
class CShelfRecordings : public CRecordingList
{
  public:
    // strProgram is what plays them: CChildProgram::OwnPath(), another program in a test.
    CShelfRecordings(CHost& host, std::string strDir, std::string strProgram);

    std::vector<CEntry> List(size_t nMax) override;
    // Returns once the replay has ended. When this window is closed meanwhile, the replay is
    // ended too, and the close stays for the game to see.
    bool Play(const CEntry& entry, std::string& strError) override;

    // "2026-12-18_2130_stage7-cleared.keys": "2026-12-18 21:30", "stage 7, cleared"; false
    // for a name CReplayShelf does not give.
    static bool Describe(const std::string& strName, CEntry& entry);

  private:
    CHost& m_Host;
    std::string m_strDir;
    std::string m_strProgram;
};
