#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// A file a test hook writes, named by an environment variable (STARCATCH_FRAME_CRCS): always
// a new file, or one the same hook wrote before, so that a hook pointed at a player's file
// (the progress file, say) cannot destroy it. What stops it is said on standard error.
class CHookFile
{
  public:
    // Whether an existing file's text is what the hook writes, so that it may be replaced.
    using IsOwnText = bool (*)(const std::string& strText);
    // Largest existing file looked at: a hook's own files are small.
    static constexpr uint64_t kMaxOwnSize = uint64_t{16} << 20;

    // False when the variable is unset or empty, and when the file cannot be had (said).
    bool Open(const char* lpVariable, IsOwnText lpIsOwn);
    FILE* Get() const { return m_lpFile.get(); }

  private:
    // The system's part (CHookFilePlace.cpp and its twins): a new file only, never through a
    // link; and the removal of an old one of the hook's own.
    static FILE* CreateNew(const std::string& strPath, bool& bExists, std::string& strError);
    static bool IsPlainFileOfOurs(const std::string& strPath);
    static bool Remove(const std::string& strPath, std::string& strError);

    std::unique_ptr<FILE, int (*)(FILE*)> m_lpFile{nullptr, std::fclose};
};
