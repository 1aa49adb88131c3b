#pragma once

#include "platform/loop/CRecordingList.h"

// The page's recordings, as it keeps them in IndexedDB (web/starcatch-progress.js): newest
// first, their date and how far each game got read from the name the page gave it (the
// replays folder's names). Playing one
// is the page's own way of watching a recording: the game in play keeps its recording so far,
// and the page reloads to play the chosen one (so Play returns only when that cannot be done).
class CPageRecordings : public CRecordingList
{
  public:
    std::vector<CEntry> List(size_t nMax) override;
    bool Play(const CEntry& entry, std::string& strError) override;
    bool CanDownload() const override { return true; }
    void Download(const CEntry& entry) override;
};
