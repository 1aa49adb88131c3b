/*
 * Checks that CIniText edits and reads INI text held in strings, with no file involved. SetValue
 * and FindValue work on one key, Apply sets several keys at once and keeps the encoding, and
 * ToText turns UTF-16 into the UTF-8 that FindValue reads. Most checks are tables of a text before
 * and the exact text expected after, so a change to an unrelated byte fails as well.
 */
#include "platform/store/CIniText.h"

#include <gtest/gtest.h>

namespace
{
// ASCII text in UTF-16 of either byte order, with its byte-order mark.
std::string Utf16(const std::string& strAscii, bool bLittle)
{
    std::string s = bLittle ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
    for (char c : strAscii)
    {
        // The braces choose the initializer-list constructor, which keeps the zero byte as a
        // character: 'A' becomes 41 00 in little-endian order and 00 41 in big-endian order.
        s += bLittle ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return s;
}
} // namespace

TEST(IniText, SetValueEditsOnlyItsLineInTheFilesOwnLineEnds)
{
    // A text without a line end takes the system's.
    const std::string strEol = CIniText::NewLineEnd();
    const struct
    {
        const char* lpName;
        std::string strBefore;
        std::string strAfter;
    } aCase[] = {
        {"CR only: the key added with CR", "[Info]\rOther=x\r",
         "[Info]\rOther=x\rPlayMaxStage=4\r"},
        {"a new section in a CRLF file", "[Other]\r\nA=1\r\n",
         "[Other]\r\nA=1\r\n[Info]\r\nPlayMaxStage=4\r\n"},
        {"the first line end is the file's", "[Other]\r\nA=1\nB=2\n",
         "[Other]\r\nA=1\nB=2\n[Info]\r\nPlayMaxStage=4\r\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF",
         "\xEF\xBB\xBF[Info]" + strEol + "PlayMaxStage=4" + strEol},
        {"a header without a line end", "[Info]", "[Info]" + strEol + "PlayMaxStage=4" + strEol},
        {"the first matching section takes the key", "[Info]\nA=1\n[info]\nPlayMaxStage=2\n",
         "[Info]\nA=1\nPlayMaxStage=4\n[info]\nPlayMaxStage=2\n"},
        {"only the first of two keys", "[Info]\nPlayMaxStage=2\nPlayMaxStage=9\n",
         "[Info]\nPlayMaxStage=4\nPlayMaxStage=9\n"},
        {"blanks, quotes and a comment go with the old value",
         "[Info]\r\n\t PlayMaxStage = \"2\" ; x\r\nB=1\r\n", "[Info]\r\nPlayMaxStage=4\r\nB=1\r\n"},
        {"a key without equals gets one", "[Info]\nPlayMaxStage\n", "[Info]\nPlayMaxStage=4\n"},
        {"added after a comment, before blank lines", "[Info]\nA=1\n; note\n\n[Next]\n",
         "[Info]\nA=1\n; note\nPlayMaxStage=4\n\n[Next]\n"},
        {"a key before any section is another key", "PlayMaxStage=1\n",
         "PlayMaxStage=1\n[Info]\nPlayMaxStage=4\n"},
        {"text after the header's bracket", "[Info] ; x\nPlayMaxStage=1\n",
         "[Info] ; x\nPlayMaxStage=4\n"},
        {"an unclosed bracket is no header", "[Info\nPlayMaxStage=1\n",
         "[Info\nPlayMaxStage=1\n[Info]\nPlayMaxStage=4\n"},
    };
    for (const auto& c : aCase)
    {
        // The key is given as "PlayMaxStage" and the section as "Info" throughout, so the [info]
        // case also shows that section names match in any case and that the search stops at the
        // first one.
        EXPECT_EQ(CIniText::SetValue(c.strBefore, "Info", "PlayMaxStage", "4"), c.strAfter)
            << c.lpName;
    }
}

TEST(IniText, FindValueTellsAnEmptyValueFromAMissingKey)
{
    const struct
    {
        const char* lpName;
        std::string strContent;
        bool bFound;
        std::string strValue;
    } aCase[] = {
        {"empty value", "[Info]\nPlayMaxStage=\n", true, ""},
        {"no equals", "[Info]\nPlayMaxStage\n", true, ""},
        {"missing", "[Info]\nOther=1\n", false, ""},
        {"equals inside the value", "[Info]\nPlayMaxStage=a=b\n", true, "a=b"},
        {"empty quotes", "[Info]\nPlayMaxStage=\"\"\n", true, ""},
        {"one quote is kept", "[Info]\nPlayMaxStage=\"8\n", true, "\"8"},
        {"unlike quotes are kept", "[Info]\nPlayMaxStage='8\"\n", true, "'8\""},
        {"only the outer pair goes", "[Info]\nPlayMaxStage=\"'8'\"\n", true, "'8'"},
        {"blanks inside are kept", "[Info]\nPlayMaxStage= a  b \n", true, "a  b"},
    };
    for (const auto& c : aCase)
    {
        // Starts as a text that no case expects, so a FindValue that returns true without writing
        // the value fails even where the value is empty.
        std::string strValue = "unset";
        EXPECT_EQ(CIniText::FindValue(c.strContent, "Info", "PlayMaxStage", strValue), c.bFound)
            << c.lpName;
        if (c.bFound)
        {
            EXPECT_EQ(strValue, c.strValue) << c.lpName;
        }
    }
}

TEST(IniText, ApplySetsSeveralKeysInTheFilesOwnEncoding)
{
    // A comment with a lone high surrogate, and an odd last byte, which no UTF-8 text can hold,
    // come back as they were.
    const auto Odd = [](const std::string& strLines, bool bLittle)
    {
        // The surrogate D800 is the bytes 00 D8 in little-endian and D8 00 in big-endian order.
        // The explicit length is needed because the literal would otherwise end at its zero byte.
        // substr(2) drops the second byte-order mark, and the final A makes the byte count odd.
        return Utf16(";", bLittle) + (bLittle ? std::string("\x00\xD8", 2) : "\xD8") +
               (bLittle ? "" : std::string(1, '\0')) + Utf16(strLines, bLittle).substr(2) + "A";
    };
    // The value the files already have, so applying it must change nothing.
    const CIniText::CKeyValues aSame{{"Scale", "2"}};
    // One key to replace and one to add; the added key is expected right after the last line of
    // the section.
    const CIniText::CKeyValues aBoth{{"Scale", "3"}, {"Fullscreen", "1"}};
    const std::string strNew = "[Display]\nScale=3\nFullscreen=1\n"; // in the system's line ends
    const std::string strEol = CIniText::NewLineEnd();
    std::string strNewLines;
    for (char c : strNew)
    {
        strNewLines += c == '\n' ? strEol : std::string(1, c);
    }
    const struct
    {
        const char* lpName;
        std::string strBefore;
        // Refers to aSame or aBoth, which are declared before the table and so outlive it.
        const CIniText::CKeyValues& aKeyValue;
        std::string strAfter;
    } aCase[] = {
        {"a new file", "", aBoth, strNewLines},
        {"CRLF", "[Display]\r\nScale=2\r\n", aBoth, "[Display]\r\nScale=3\r\nFullscreen=1\r\n"},
        {"UTF-16LE unchanged, byte for byte", Odd("\n[Display]\nScale=2\n", true), aSame,
         Odd("\n[Display]\nScale=2\n", true)},
        {"UTF-16LE edited", Odd("\n[Display]\nScale=2\n", true), aBoth,
         Odd("\n[Display]\nScale=3\nFullscreen=1\n", true)},
        {"UTF-16BE edited", Odd("\r\n[Display]\r\nScale=2\r\n", false), aBoth,
         Odd("\r\n[Display]\r\nScale=3\r\nFullscreen=1\r\n", false)},
        {"UTF-16 with only its mark", Utf16("", true), aBoth, Utf16(strNewLines, true)},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CIniText::Apply(c.strBefore, "Display", c.aKeyValue), c.strAfter) << c.lpName;
    }
}

TEST(IniText, ToTextGivesUtf8AndFindValueReadsIt)
{
    std::string strValue;
    for (bool bLittle : {true, false})
    {
        // The mark is expected to be gone from the result, which starts at the bracket, while the
        // CRLF line ends stay.
        const std::string strText =
            CIniText::ToText(Utf16("[Info]\r\nPlayMaxStage=6\r\n", bLittle));
        EXPECT_EQ(strText, "[Info]\r\nPlayMaxStage=6\r\n");
        ASSERT_TRUE(CIniText::FindValue(strText, "Info", "PlayMaxStage", strValue));
        EXPECT_EQ(strValue, "6");
    }
    // Anything without a UTF-16 mark is used as it stands, a UTF-8 mark included.
    EXPECT_EQ(CIniText::ToText("\xEF\xBB\xBF[Info]\n"), "\xEF\xBB\xBF[Info]\n");
    // The length of 2 keeps both bytes; without it the string would be empty, as the literal
    // starts with a zero byte.
    EXPECT_EQ(CIniText::ToText(std::string("\0\xFF", 2)), std::string("\0\xFF", 2));
}
