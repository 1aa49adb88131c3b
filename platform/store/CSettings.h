#pragma once

#include "platform/store/CIniText.h"
#include "platform/store/CSafeFile.h"
#include "platform/store/CSettingsTable.h"

#include <map>
#include <string>
#include <vector>

// The player's settings.ini (CUserFolders' config folder): read once per start, each change
// written at once, atomically, by the progress file's rules (links, owners, UTF-16 and line
// ends kept; a file that cannot be read is left alone and said once). Every reader of the file
// asks this: the display, the pause, the key bindings, the recordings kept, the options screen.
class CSettings
{
  public:
    // The file in the config folder, "" when the environment names none.
    static std::string DefaultPath();

    // Reads strPath. A missing file leaves the defaults and says nothing. An unreadable file
    // leaves the defaults and is never written; a value out of range keeps the default for it;
    // either is said in strWarning (one line) and false returned.
    bool Load(const std::string& strPath, std::string& strWarning);
    const std::string& GetPath() const { return m_strPath; }

    // A row's value as the file holds it (its default where the file does not say or is out
    // of range); GetInt and GetBool read kInt and kBool rows.
    std::string Get(const char* lpSection, const char* lpKey) const;
    int GetInt(const char* lpSection, const char* lpKey) const;
    bool GetBool(const char* lpSection, const char* lpKey) const;
    // Whether the file itself gave a valid value (a window scale never saved is not used).
    bool IsGiven(const char* lpSection, const char* lpKey) const;
    // The [Keys] section's lines, as CKeyBindings parses them.
    const std::vector<std::string>& GetKeyLines() const { return m_astrKeyLines; }

    // Sets a row's value (one IsValid allows) and writes the file at once; false with the
    // reason, the value then still changed for this run. Nothing is written while the file
    // could not be read or writing is off (SetWritable: a replay writes nothing).
    bool Set(const char* lpSection, const char* lpKey, const std::string& strValue,
             std::string& strError);
    // Several keys of one section in one write (the display's keys change together); none is
    // set unless every one is valid.
    bool Set(const char* lpSection, const CIniText::CKeyValues& aKeyValue, std::string& strError);
    // Replaces the [Keys] section's lines, written at once as Set is.
    bool SetKeyLines(const std::vector<std::string>& astrLine, std::string& strError);
    void SetWritable(bool bWritable) { m_bWritable = bWritable; }
    bool IsWritable() const { return m_bWritable; }
    // Counts the changes made by Set and SetKeyLines, so a reader sees one once.
    unsigned GetChangeCount() const { return m_nChanges; }

    // Far more than any settings file holds; a larger one is neither read nor written.
    static constexpr size_t kMaxFileSize = 64 * 1024;

  private:
    // The change written at once, where it may be.
    bool Write(const CSafeFile::FEdit& edit, std::string& strError);

    std::string m_strPath;
    std::map<std::string, std::string> m_mapGiven; // "Section\nKey" -> valid value from the file
    std::vector<std::string> m_astrKeyLines;
    bool m_bUnreadable = false;
    bool m_bWritable = true;
    unsigned m_nChanges = 0;
};
