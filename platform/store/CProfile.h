#pragma once

#include "platform/store/CIniText.h"
#include "platform/store/CSafeFile.h"

#include <string>

// INI files in the Windows profile format, read and written the way the Windows profile
// functions do (the text's rules are CIniText's), each write through CSafeFile, and the last
// file read kept while a look at it shows it unchanged.
class CProfile
{
  public:
    // The key's value parsed as an integer, or nDefault when the file, section or key is
    // missing or the value is empty.
    static int GetInt(const std::string& strSection, const std::string& strKey, int nDefault,
                      const std::string& strPath);
    // Sets the key, creating the file and section as needed. The file is replaced atomically
    // (a temporary file renamed over it), so a crash mid-write never leaves it damaged, and a
    // read-only file is left alone. Returns false when nothing could be written. Reads and
    // writes follow a link (symbolic, or another hard link) only when it is the user's own.
    static bool WriteString(const std::string& strSection, const std::string& strKey,
                            const std::string& strValue, const std::string& strPath);

    using EWrite = CSafeFile::EWrite;
    // The same, telling the caller what happened. A UTF-16 file with a byte-order mark is
    // written back in its own encoding. A link is followed only when it is the user's own; a
    // file with more than one link, or one whose owner a replacement could not keep, is written
    // in place, under the file's own lock (flock) and only once the new length is reserved, so
    // a full disk leaves the old file whole. Our own temporary files left by a killed write are
    // removed.
    static EWrite Write(const std::string& strSection, const std::string& strKey,
                        const std::string& strValue, const std::string& strPath,
                        std::string& strWhy);
    // Several keys of one section in one write.
    using CKeyValues = CIniText::CKeyValues;
    static EWrite Write(const std::string& strSection, const CKeyValues& aKeyValue,
                        const std::string& strPath, std::string& strWhy);

    // The file's bytes as GetInt reads them, through the same look (another user's link is not
    // followed, nor a file over kMaxFileSize read); false when there is none it would read.
    static bool ReadText(const std::string& strPath, std::string& strData);
    // GetInt's answer from file contents held in memory (a replay's starting file).
    static int GetInt(const std::string& strSection, const std::string& strKey, int nDefault,
                      const std::string* lpContent);
    // The same rules on file contents held in memory (CIniText's).
    static bool FindValue(const std::string& strContent, const std::string& strSection,
                          const std::string& strKey, std::string& strValue);
    static std::string SetValue(const std::string& strContent, const std::string& strSection,
                                const std::string& strKey, const std::string& strValue);
    // CIniText::Apply, as the store's writes make it: the same change again to the text the
    // last one gave is not parsed anew.
    static std::string Apply(const std::string& strRaw, const std::string& strSection,
                             const CKeyValues& aKeyValue);
    // Leading white space, one sign, then decimal digits; anything after them is ignored.
    // Digits beyond 32 bits wrap, as the Windows conversion does.
    static int ParseInt(const std::string& strText);

    // What is read of a progress file at most: far more than any holds. A larger file is
    // neither read nor written, never cut.
    static constexpr size_t kMaxFileSize = size_t{16} << 20;
    // How many times GetInt has looked a key up in a text, or Apply changed one, for tests
    // that hold the parsing to once per change of the text.
    static unsigned long GetParseCount() { return s_nParses; }

  private:
    static inline unsigned long s_nParses = 0;
};
