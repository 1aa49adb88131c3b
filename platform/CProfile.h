#pragma once

#include <string>

// INI files in the Windows profile format, read and written the way the Windows profile
// functions do: section and key names match without regard to case, spaces around names and
// values are ignored, one pair of quotes around a value is stripped, the first matching key of
// the first matching section wins, and a write keeps every other line of the file.
class CProfile
{
  public:
    // The key's value parsed as an integer, or nDefault when the file, section or key is
    // missing or the value is empty.
    static int GetInt(const std::string& strSection, const std::string& strKey, int nDefault,
                      const std::string& strPath);
    // Sets the key, creating the file and section as needed. The file is replaced atomically
    // (a temporary file renamed over it), so a crash mid-write never leaves it damaged, and a
    // read-only file is left alone. Returns false when nothing could be written.
    static bool WriteString(const std::string& strSection, const std::string& strKey,
                            const std::string& strValue, const std::string& strPath);

    // The same rules on file contents held in memory.
    static bool FindValue(const std::string& strContent, const std::string& strSection,
                          const std::string& strKey, std::string& strValue);
    static std::string SetValue(const std::string& strContent, const std::string& strSection,
                                const std::string& strKey, const std::string& strValue);
    // Leading white space, one sign, then decimal digits; anything after them is ignored.
    // Digits beyond 32 bits wrap, as the Windows conversion does.
    static int ParseInt(const std::string& strText);

    static constexpr size_t kMaxFileSize = size_t{64} << 20;
};
