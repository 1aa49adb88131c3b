#pragma once

#include <string>
#include <vector>

// Finds the game's data files: a relative path is tried in the current directory first, as the
// game always did, then in each directory added here (beside the executable, the installed
// data directory).
class CFileLocator
{
  public:
    static void AddSearchDir(const std::string& strDir);
    static void ClearSearchDirs();
    // Every place a relative path is looked for, in order.
    static std::vector<std::string> Candidates(const std::string& strPath);
    // A relative path with the current directory before it, for messages ("." is that
    // directory; a path is as it is when the current directory has no name, having been
    // deleted).
    static std::string FullName(const std::string& strPath);
    // Whether a path names its place by itself, not from the current directory.
    static bool IsAbsolute(const std::string& strPath);
    // The directory holding the running executable, or "" when it cannot be read.
    static std::string GetExecutableDir();
    // Reads a whole regular file of at most nMaxSize bytes. Returns false with a reason.
    static bool ReadFile(const std::string& strPath, size_t nMaxSize, std::string& strData,
                         std::string& strError);
    // How many files ReadFile has opened, for tests that hold reads to what they need.
    static unsigned long GetReadCount() { return s_nReads; }
    // Counts a read done elsewhere (the progress store opens its file itself, to lock it).
    static void CountRead() { ++s_nReads; }

  private:
    static inline unsigned long s_nReads = 0;
};
