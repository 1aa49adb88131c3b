/*
 * Checks how message text is made fit to show in a message box, wrapped and limited in lines, and
 * on a terminal, with its line breaks kept. Both turn control bytes into visible hex.
 */
#include "platform/store/CMessageText.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Lines(const std::string& s)
{
    // getline adds no empty line for a final newline, but blank lines in between do count.
    std::vector<std::string> a;
    std::istringstream in(s);
    for (std::string strLine; std::getline(in, strLine);)
    {
        a.push_back(strLine);
    }
    return a;
}
} // namespace

TEST(MessageText, ABoxGetsShortWrappedLinesWithEveryControlAndStrayByteShown)
{
    // Valid UTF-8 stays, while a lone FF or an unfinished C3 becomes hex. Lines hold 72: 30 + 1 +
    // 50 breaks at the space, and 80 without a space splits into 72 and 8.
    struct
    {
        std::string strIn, strBox;
    } const aCase[] = {
        {"Starcatch cannot start:\nno pictures\n", "Starcatch cannot start:\nno pictures"},
        {"red\x1b[31m bell\a", "red\\x1B[31m bell\\x07"},
        {"caf\xc3\xa9 \xff\xc3 end", "caf\xc3\xa9 \\xFF\\xC3 end"},
        {std::string(30, 'x') + " " + std::string(50, 'y'),
         std::string(30, 'x') + "\n" + std::string(50, 'y')},
        {std::string(80, 'z'), std::string(72, 'z') + "\n" + std::string(8, 'z')},
    };
    for (const auto& c : aCase)
    {
        EXPECT_EQ(CMessageText::ForBox(c.strIn), c.strBox) << c.strIn;
    }
}

TEST(MessageText, AHugeTextMakesABoxOfAFewLinesThatSaysItWasCut)
{
    std::string strLong;
    for (int i = 0; i < 407; ++i)
    {
        // 8 bytes a time, 3256 in all.
        strLong += "a\x1b[31mb ";
    }
    for (const std::string& strText :
         {strLong, std::string(size_t{1} << 22, '\n') + "x", std::string(size_t{1} << 22, 'w')})
    {
        const std::vector<std::string> astrLine = Lines(CMessageText::ForBox(strText));
        ASSERT_EQ(astrLine.size(), CMessageText::kBoxLines);
        for (const std::string& strLine : astrLine)
        {
            EXPECT_LE(strLine.size(), 80u) << strLine;
            EXPECT_EQ(strLine.find('\x1b'), std::string::npos);
        }
        // The count is of the input's bytes, before any are turned into hex.
        EXPECT_NE(astrLine.back().find(std::to_string(strText.size()) + " bytes in all"),
                  std::string::npos)
            << astrLine.back();
    }
}

TEST(MessageText, TheTerminalKeepsTheLinesAndShowsEveryOtherControlByte)
{
    EXPECT_EQ(CMessageText::ForTerminal("one\ntwo\r\x1b]0;title\x07\x7f"),
              "one\ntwo\\x0D\\x1B]0;title\\x07\\x7F");
}
