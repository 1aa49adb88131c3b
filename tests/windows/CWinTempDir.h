/*
 * Gives a Windows test its own folder under the system's temporary one, and removes it with its
 * contents when the object goes. Names and paths cross the interface as UTF-8 and are wide inside,
 * so names beyond ASCII do not depend on the code page.
 */
#pragma once

#include "platform/store/CWinText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

// A fresh folder (its name given in UTF-8) for one case, removed afterwards.
class CWinTempDir
{
  public:
    explicit CWinTempDir(const std::string& strName = "starcatch-test")
    {
        static unsigned s_nCount = 0;
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders within one process: starcatch-test-4711-1, then starcatch-test-4711-2.
        m_path = std::filesystem::temp_directory_path() /
                 std::filesystem::path(CWinText::Wide(strName + "-" +
                                                      std::to_string(GetCurrentProcessId()) + "-" +
                                                      std::to_string(++s_nCount)));
        std::filesystem::create_directories(m_path);
    }
    ~CWinTempDir()
    {
        // Taking an error code keeps a failed listing or removal from throwing out of the
        // destructor, which would end the program.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ec))
        {
            // Windows refuses to delete a read-only file, so the attribute is cleared first, for
            // entries directly in the folder.
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    CWinTempDir(const CWinTempDir&) = delete;
    CWinTempDir& operator=(const CWinTempDir&) = delete;

    std::string File(const std::string& strName) const
    {
        return CWinText::Utf8((m_path / CWinText::Wide(strName)).wstring());
    }
    void Write(const std::string& strName, const std::string& strData) const
    {
        // Binary, so that "\n" is not written as "\r\n"; the temporary stream closes at the end of
        // the statement, so the data is in the file on return.
        std::ofstream(m_path / CWinText::Wide(strName), std::ios::binary) << strData;
    }
    std::string Read(const std::string& strName) const
    {
        // A file that cannot be opened reads as an empty string, just like an empty file.
        std::ifstream in(m_path / CWinText::Wide(strName), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string Path() const { return CWinText::Utf8(m_path.wstring()); }
    // The names in the folder (UTF-8), sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> a;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
        {
            a.push_back(CWinText::Utf8(entry.path().filename().wstring()));
        }
        // The directory iterator promises no order, so sorting makes the result comparable.
        std::sort(a.begin(), a.end());
        return a;
    }
    size_t Entries() const
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_path))
        {
            ++n;
        }
        return n;
    }

  private:
    std::filesystem::path m_path;
};
