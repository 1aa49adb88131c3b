#pragma once

#include <string>
#include <utility>
#include <vector>

// INI text in the Windows profile format, held in memory: section and key names match without
// regard to case, spaces around names and values are ignored, one pair of quotes around a value
// is stripped, the first matching key of the first matching section wins, and a change keeps
// every other line, the line ends and the file's encoding.
class CIniText
{
  public:
    using CKeyValues = std::vector<std::pair<std::string, std::string>>;

    // The key's value in UTF-8 text; false when the section or key is missing.
    static bool FindValue(const std::string& strContent, const std::string& strSection,
                          const std::string& strKey, std::string& strValue);
    // The text with the key set, the section (and the key) added at the end when missing.
    static std::string SetValue(const std::string& strContent, const std::string& strSection,
                                const std::string& strKey, const std::string& strValue);
    // The first matching section's lines, trimmed, blank lines left out (a section read whole,
    // as the key bindings are); none when the section is missing.
    static std::vector<std::string> SectionLines(const std::string& strContent,
                                                 const std::string& strSection);
    // Leading white space, one sign, then decimal digits; anything after them is ignored.
    // Digits beyond 32 bits wrap, as the Windows conversion does.
    static int ParseInt(const std::string& strText);

    // A file's bytes as UTF-8 text: a file saved "as Unicode" (UTF-16 with a byte-order mark)
    // is converted, any other is used as it stands.
    static std::string ToText(const std::string& strRaw);
    // Several keys of one section set in a file's bytes, which are given back in the file's
    // own encoding, byte for byte the same where nothing changed.
    static std::string Apply(const std::string& strRaw, const std::string& strSection,
                             const CKeyValues& aKeyValue);
    // The first matching section's lines replaced by astrLine, in the file's own encoding (its
    // comment lines, starting with ';' or '#', kept before them); the section added at the end
    // when missing. Every other line stays byte for byte.
    static std::string ApplyLines(const std::string& strRaw, const std::string& strSection,
                                  const std::vector<std::string>& astrLine);
    // The line end of a text that has none yet (a new file): the system's own, as its editors
    // write it. A text that has one keeps it.
    static const char* NewLineEnd();
};
