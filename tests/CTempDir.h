/*
 * Makes a uniquely named directory under the system's temporary path on construction and deletes
 * it with its contents on destruction, with helpers that read and write whole files in it as
 * binary, so bytes come back unchanged.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh directory for one test, removed afterwards.
class CTempDir
{
  public:
    CTempDir()
    {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "starcatch-test-XXXXXX").string();
        m_strPath = mkdtemp(strTemplate.data()) ? strTemplate : std::string{};
    }
    ~CTempDir()
    {
        std::error_code ec;
        // Owner rights are restored first, since a directory left without write or search
        // permission could not be emptied. The error_code overloads keep the destructor from
        // throwing.
        std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_strPath, ec);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& strName) const { return m_strPath + "/" + strName; }

    void Write(const std::string& strName, const std::string& strData) const
    {
        std::ofstream(File(strName), std::ios::binary) << strData;
    }
    std::string Read(const std::string& strName) const
    {
        std::ifstream in(File(strName), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

  private:
    std::string m_strPath;
};
