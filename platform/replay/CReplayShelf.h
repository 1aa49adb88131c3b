#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <tuple>
#include <vector>

// The folder where the window's games are kept: their names (start time and how far the game
// got), and the keeping of the newest few. Only names this game gives are ever removed, so a
// recording the player renamed is never touched.
class CReplayShelf
{
  public:
    // The replays folder of CUserFolders (by default ~/.local/share/starcatch/replays); ""
    // when the environment gives none.
    static std::string DefaultDir();
    // Makes the folder and the missing ones above it, the user's own only.
    static bool Prepare(const std::string& strDir, std::string& strError);

    // "2026-12-18_2130_stage7-cleared.keys": the local time of nStart and strHowFar, with
    // "-2", "-3" ... where the name is taken.
    static std::string NameFor(const std::string& strDir, time_t nStart,
                               const std::string& strHowFar);
    // Whether a file's name is one NameFor gives.
    static bool IsOurName(const std::string& strName);
    // Removes the oldest of our recordings in strDir beyond nKeep: the user's own plain files
    // of a name NameFor gives that start as a recording does. strKept, the one just written,
    // is never removed, nor anything dated after it (a clock set back). What is not removed
    // though it is beyond nKeep is said once on standard error.
    static void Prune(const std::string& strDir, int nKeep, const std::string& strKept);
    // The names of the newest nMax of those recordings (by when they were written), newest
    // first.
    static std::vector<std::string> Newest(const std::string& strDir, size_t nMax);

  private:
    // A recording of ours: when it was written (seconds, nanoseconds), then its name.
    using CShelved = std::tuple<int64_t, long, std::string>;
    // The names of aFile to remove so that the newest nKeep stay, oldest first; nSpared, how
    // many more would go but are strKept or dated after it.
    static std::vector<std::string> Oldest(std::vector<CShelved> aFile, int nKeep,
                                           const std::string& strKept, size_t& nSpared);
    static bool StartsAsRecording(const std::string& strPath);
    // The system's part, in CReplayShelfPlace.cpp and its twin: the user's own plain files of
    // our names, and their removal.
    static std::tm LocalTime(time_t nTime);
    static bool IsTaken(const std::string& strPath);
    static std::vector<CShelved> ListOurs(const std::string& strDir);
    static bool Remove(const std::string& strDir, const std::string& strName, std::string& strWhy);
};
