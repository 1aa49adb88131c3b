#pragma once

#include <string>
#include <vector>

// The recordings the options' Recordings screen offers, newest first, and the playing of one,
// as each host keeps them: files in the replays folder on the desktop, IndexedDB on the page.
class CRecordingList
{
  public:
    struct CEntry
    {
        std::string strId;     // the file's name, or the page's key
        std::string strWhen;   // "2026-12-18 21:30"
        std::string strHowFar; // "stage 7, cleared"
    };
    virtual ~CRecordingList() = default;
    virtual std::vector<CEntry> List(size_t nMax) = 0;
    // Plays it as --replay does; returns once it has ended (Esc or B, its end, or its window
    // closed). False with the reason when it cannot be played.
    virtual bool Play(const CEntry& entry, std::string& strError) = 0;
    // The page offers a download too.
    virtual bool CanDownload() const { return false; }
    virtual void Download(const CEntry& /*entry*/) {}
};
