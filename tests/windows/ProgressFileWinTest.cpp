// The progress file on Windows' own calls: replaced whole, read-only attribute respected, line
// ends and UTF-16 kept, folders with names beyond ASCII, a failed write said once.
#include "platform/store/CProfile.h"
#include "platform/store/CWinText.h"
#include "tests/windows/CWinTempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <windows.h>

namespace
{
// Puts the FF FE mark first and a zero high byte after each character, so only ASCII input comes
// out right: "[I" becomes FF FE 5B 00 49 00.
std::string Utf16Le(const std::string& strAscii)
{
    std::string s("\xFF\xFE");
    for (char c : strAscii)
    {
        // The braces make a two-character string whose second character is NUL; with parentheses
        // the same arguments would ask for c copies of NUL.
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
        {"new, with Windows' line ends", "", "[Info]\r\nPlayMaxStage=5\r\n"},
    };
    for (const auto& c : aCase)
    {
        CWinTempDir dir;
        // An empty strBefore means no file is made at all, so the last case tests creation and not
        // an existing file of zero length.
        if (!c.strBefore.empty())
        {
            dir.Write("Starcatch.ini", c.strBefore);
        }
        std::string strWhy;
        EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini"), strWhy),
                  CProfile::EWrite::Replaced)
            << c.lpCase << ": " << strWhy;
        EXPECT_EQ(dir.Read("Starcatch.ini"), c.strAfter) << c.lpCase;
        // The default of 0 differs from the 5 written, so a value that is not found cannot pass
        // for the right one.
        EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 5);
        EXPECT_EQ(dir.Entries(), 1u) << c.lpCase << ": no temporary file is left";
    }
}

TEST(WindowsProgressFile, AReadOnlyFileIsLeftAlone)
{
    CWinTempDir dir;
    const std::string strBefore = "[Info]\r\nPlayMaxStage=2\r\n";
    dir.Write("Starcatch.ini", strBefore);
    // Set only after the content is in place, since Windows refuses to open a read-only file for
    // writing.
    ASSERT_TRUE(SetFileAttributesW(CWinText::Wide(dir.File("Starcatch.ini")).c_str(),
                                   FILE_ATTRIBUTE_READONLY));
    std::string strWhy;
    EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "5", dir.File("Starcatch.ini"), strWhy),
              CProfile::EWrite::Refused);
    EXPECT_EQ(strWhy, "the file is read-only");
    EXPECT_EQ(dir.Read("Starcatch.ini"), strBefore);
    // Reading must still work under the attribute: 2 is the old value, neither the default 0 nor
    // the refused 5.
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 2);
}

TEST(WindowsProgressFile, AFolderNamedBeyondAsciiHoldsTheFile)
{
    // Spelt as UTF-8 bytes, so the name does not depend on the compiler's source character set; it
    // mixes two-byte and three-byte characters.
    CWinTempDir dir("Spielst\xC3\xA4nde \xE2\x98\x85 \xE6\x97\xA5\xE6\x9C\xAC");
    std::string strWhy;
    ASSERT_EQ(CProfile::Write("Info", "PlayMaxStage", "4", dir.File("Starcatch.ini"), strWhy),
              CProfile::EWrite::Replaced)
        << strWhy;
    EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\r\nPlayMaxStage=4\r\n");
    EXPECT_EQ(CProfile::GetInt("Info", "PlayMaxStage", 0, dir.File("Starcatch.ini")), 4);
}

TEST(WindowsProgressFile, AWriteThatCannotBeMadeFailsWithItsReason)
{
    CWinTempDir dir;
    std::string strWhy;
    // The folder "missing" is not there, and the write has to fail instead of making it. Only the
    // presence of a reason is checked, not its wording.
    EXPECT_EQ(
        CProfile::Write("Info", "PlayMaxStage", "4", dir.File("missing\\Starcatch.ini"), strWhy),
        CProfile::EWrite::Failed);
    EXPECT_FALSE(strWhy.empty());
    // A folder where the file should be is neither read nor replaced.
    std::filesystem::create_directory(CWinText::Wide(dir.File("Starcatch.ini")));
    // Cleared so that the first failure's reason cannot be taken for this one's.
    strWhy.clear();
    EXPECT_EQ(CProfile::Write("Info", "PlayMaxStage", "4", dir.File("Starcatch.ini"), strWhy),
              CProfile::EWrite::Failed);
    EXPECT_EQ(strWhy, "a directory, not a file");
}
