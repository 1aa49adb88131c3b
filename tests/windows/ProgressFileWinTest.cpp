// The progress file on Windows' own calls: replaced whole, read-only attribute respected, line
// ends and UTF-16 kept, folders with names beyond ASCII, a failed write said once.
#include "platform/store/CProfile.h"
#include "platform/store/CWinText.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <windows.h>

namespace
{
namespace fs = std::filesystem;

// A fresh folder (its name given in UTF-8) for one case, removed afterwards.
class CWinTempDir
{
  public:
    explicit CWinTempDir(const std::string& strName = "starcatch-test")
    {
        static unsigned s_nCount = 0;
        m_path = fs::temp_directory_path() /
                 fs::path(CWinText::Wide(strName + "-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(++s_nCount)));
        fs::create_directories(m_path);
    }
    ~CWinTempDir()
    {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m_path, ec))
        {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(m_path, ec);
    }
    CWinTempDir(const CWinTempDir&) = delete;
    CWinTempDir& operator=(const CWinTempDir&) = delete;

    std::string File(const std::string& strName) const
    {
        return CWinText::Utf8((m_path / CWinText::Wide(strName)).wstring());
    }
    void Write(const std::string& strName, const std::string& strData) const
    {
        std::ofstream(m_path / CWinText::Wide(strName), std::ios::binary) << strData;
    }
    std::string Read(const std::string& strName) const
    {
        std::ifstream in(m_path / CWinText::Wide(strName), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    size_t Entries() const
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_path))
        {
            ++n;
        }
        return n;
    }

  private:
    fs::path m_path;
};

std::string Utf16Le(const std::string& strAscii)
{
    std::string s("\xFF\xFE");
    for (char c : strAscii)
    {
        s += std::string{c, '\0'};
    }
    return s;
}
} // namespace

TEST(WindowsProgressFile, AWriteReplacesTheFileAndKeepsItsLinesAndLineEnds)
{
    struct
    {
        const char* lpCase;
        std::string strBefore, strAfter;
    } aCase[] = {
        {"CRLF", "; mine\r\n[Info]\r\nPlayMaxStage=2\r\nOther=x\r\n",
         "; mine\r\n[Info]\r\nPlayMaxStage=5\r\nOther=x\r\n"},
        {"LF", "[Info]\nPlayMaxStage=2\n", "[Info]\nPlayMaxStage=5\n"},
        {"UTF-16", Utf16Le("; mine\r\n[Info]\r\nPlayMaxStage=2\r\n"),
         Utf16Le("; mine\r\n[Info]\r\nPlayMaxStage=5\r\n")},
        {"new", "", "[Info]\nPlayMaxStage=5\n"},
    };
    for (const auto& c : aCase)
    {
        CWinTempDir dir;
        if (!c.strBefore.empty())
        {
            dir.Write("Starcatch.ini", c.strBefore);
        }
        std::string strWhy;
        EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini"), strWhy),
                  CProfile::EWrite::Replaced)
            << c.lpCase << ": " << strWhy;
        EXPECT_EQ(dir.Read("Starcatch.ini"), c.strAfter) << c.lpCase;
        EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 5);
        EXPECT_EQ(dir.Entries(), 1u) << c.lpCase << ": no temporary file is left";
    }
}

TEST(WindowsProgressFile, AReadOnlyFileIsLeftAlone)
{
    CWinTempDir dir;
    const std::string strBefore = "[Info]\r\nPlayMaxStage=2\r\n";
    dir.Write("Starcatch.ini", strBefore);
    ASSERT_TRUE(SetFileAttributesW(CWinText::Wide(dir.File("Starcatch.ini")).c_str(),
                                   FILE_ATTRIBUTE_READONLY));
    std::string strWhy;
    EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini"), strWhy),
              CProfile::EWrite::Refused);
    EXPECT_EQ(strWhy, "the file is read-only");
    EXPECT_EQ(dir.Read("Starcatch.ini"), strBefore);
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 2);
}

TEST(WindowsProgressFile, AFolderNamedBeyondAsciiHoldsTheFile)
{
    CWinTempDir dir("Spielst\xC3\xA4nde \xE2\x98\x85 \xE6\x97\xA5\xE6\x9C\xAC");
    std::string strWhy;
    ASSERT_EQ(CProfile::Write("Info", "PlayMaxStage", "4", dir.File("Starcatch.ini"), strWhy),
              CProfile::EWrite::Replaced)
        << strWhy;
    EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=4\n");
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 4);
}

TEST(WindowsProgressFile, AWriteThatCannotBeMadeFailsWithItsReason)
{
    CWinTempDir dir;
    std::string strWhy;
    EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "4", dir.File("missing\\Starcatch.ini"), strWhy),
              CProfile::EWrite::Failed);
    EXPECT_FALSE(strWhy.empty());
    // A folder where the file should be is neither read nor replaced.
    fs::create_directory(CWinText::Wide(dir.File("Starcatch.ini")));
    strWhy.clear();
    EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "4", dir.File("Starcatch.ini"), strWhy),
              CProfile::EWrite::Failed);
    EXPECT_EQ(strWhy, "a directory, not a file");
}
