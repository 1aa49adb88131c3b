/*
 * Turns arbitrary bytes into text that can be shown, by writing control bytes as \xNN escapes. The
 * one-line form cuts by input bytes, the terminal form keeps its whole input, and the box form
 * works on characters. For a box, each input line becomes a list of strings, one per character or
 * escape, which is wrapped to the column limit before the line limit is applied. No state is kept
 * between calls.
 */
#include "platform/store/CMessageText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

std::string CMessageText::Printable(const std::string& strText, size_t nMax)
{
    std::string s;
    for (size_t i = 0; i < strText.size() && i < nMax; ++i)
    {
        // Unsigned, since a negative char would pass the < 0x20 test and turn UTF-8 bytes into
        // escapes.
        const auto c = static_cast<unsigned char>(strText[i]);
        if (c < 0x20 || c == 0x7F)
        {
            char acBuf[8];
            std::snprintf(acBuf, sizeof acBuf, "\\x%02X", c);
            s += acBuf;
        }
        else
        {
            s += static_cast<char>(c);
        }
    }
    // With nMax 60, a text of 60 bytes gets no note, while 61 bytes give the first 60 and "... (61
    // bytes)".
    if (strText.size() > nMax)
    {
        s += "... (";
        s += std::to_string(strText.size());
        s += " bytes)";
    }
    return s;
}

std::string CMessageText::Quoted(const char* lpBefore, const std::string& strText)
{
    std::string s = lpBefore;
    s += '"';
    s += Printable(strText);
    s += '"';
    return s;
}

namespace
{
void AppendEscaped(std::string& s, unsigned char c)
{
    char acBuf[8];
    std::snprintf(acBuf, sizeof acBuf, "\\x%02X", c);
    s += acBuf;
}

// The length of the UTF-8 sequence at i, or 0 when the bytes there are not one.
size_t Utf8Length(const std::string& s, size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned nMin = 0;
    // C0 and C1 are left out as leads because they could only begin overlong forms.
    if (c >= 0xC2 && c <= 0xDF)
    {
        n = 2, nMin = 0x80;
    }
    else if (c >= 0xE0 && c <= 0xEF)
    {
        n = 3, nMin = 0x800;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        n = 4, nMin = 0x10000;
    }
    if (n == 0 || i + n > s.size())
    {
        return 0;
    }
    // The shift leaves the lead byte's payload bits: for E2 82 AC, n is 3, the mask 0x0F, and the
    // code grows from 2 to 0x82 to 0x20AC.
    unsigned nCode = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k)
    {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
        {
            return 0;
        }
        nCode = (nCode << 6) | (d & 0x3F);
    }
    const bool bSurrogate = nCode >= 0xD800 && nCode <= 0xDFFF;
    // nMin rejects overlong forms, such as E0 80 80, which decodes to 0.
    return nCode < nMin || nCode > 0x10FFFF || bSurrogate ? 0 : n;
}

// One line of text cut into lines of at most nColumns columns, at a space where there is one;
// a character is one UTF-8 sequence or one escape.
void Wrap(const std::vector<std::string>& astrChar, size_t nColumns,
          std::vector<std::string>& astrLine)
{
    // An empty input line still yields one output line, so blank lines inside a text survive.
    if (astrChar.empty())
    {
        astrLine.emplace_back();
        return;
    }
    size_t nStart = 0;
    while (nStart < astrChar.size())
    {
        size_t nEnd = nStart, nWidth = 0;
        for (; nEnd < astrChar.size(); ++nEnd)
        {
            // An escape (\xNN) takes four columns, any other character one.
            const std::string& c = astrChar[nEnd];
            nWidth += c.size() == 4 && c[0] == '\\' ? size_t{4} : size_t{1};
            // At least one element is taken per line even if it is wider than nColumns, otherwise
            // the outer loop would never advance.
            if (nWidth > nColumns && nEnd > nStart)
            {
                break;
            }
        }
        if (nEnd < astrChar.size())
        {
            // The search starts at the element that did not fit: with 5 columns, "ab cdef" stops
            // at 'e', goes back to the space and gives "ab" and "cdef". Without a space after
            // nStart the word is cut at the limit.
            size_t nSpace = nEnd;
            while (nSpace > nStart && astrChar[nSpace] != " ")
            {
                --nSpace;
            }
            nEnd = nSpace > nStart ? nSpace : nEnd;
        }
        std::string strLine;
        for (size_t i = nStart; i < nEnd; ++i)
        {
            strLine += astrChar[i];
        }
        astrLine.push_back(strLine);
        nStart = nEnd;
        while (nStart < astrChar.size() && astrChar[nStart] == " ")
        {
            ++nStart; // the space a line was broken at starts no line
        }
    }
}
} // namespace

std::string CMessageText::ForTerminal(const std::string& strText)
{
    std::string s;
    s.reserve(strText.size());
    for (const char ch : strText)
    {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\n') || c == 0x7F)
        {
            AppendEscaped(s, c);
        }
        else
        {
            s += ch;
        }
    }
    return s;
}

std::string CMessageText::ForBox(const std::string& strText)
{
    std::vector<std::string> astrLine, astrChar;
    auto EndLine = [&]
    {
        Wrap(astrChar, kBoxColumns, astrLine);
        astrChar.clear();
    };
    size_t nSize = strText.size();
    while (nSize > 0 && strText[nSize - 1] == '\n')
    {
        --nSize;
    }
    // Past what the box shows, the text is only counted: a huge text costs no huge box.
    size_t i = 0;
    for (; i < nSize && astrLine.size() <= kBoxLines && astrChar.size() <= kBoxColumns * kBoxLines;)
    {
        const auto c = static_cast<unsigned char>(strText[i]);
        // ASCII is settled here because Utf8Length returns 0 for it.
        const size_t n = c < 0x80 ? 1 : Utf8Length(strText, i);
        if (c == '\n')
        {
            EndLine();
        }
        else if (n == 0 || c < 0x20 || c == 0x7F)
        {
            std::string strEscape;
            AppendEscaped(strEscape, c);
            astrChar.push_back(strEscape);
        }
        else
        {
            astrChar.push_back(strText.substr(i, n));
        }
        // After an invalid sequence only one byte is skipped, so a valid character right behind it
        // is still recognised.
        i += n ? n : 1;
    }
    if (!astrChar.empty())
    {
        EndLine();
    }
    if (i < nSize || astrLine.size() > kBoxLines)
    {
        // One line is given up for the note, so the result stays within kBoxLines.
        astrLine.resize(std::min(astrLine.size(), kBoxLines - 1));
        astrLine.push_back("... (" + std::to_string(strText.size()) +
                           " bytes in all; the whole text is on standard error)");
    }
    std::string s;
    for (size_t k = 0; k < astrLine.size(); ++k)
    {
        s += (k ? "\n" : "") + astrLine[k];
    }
    return s;
}
