/*
 * Reads and edits INI text by byte offsets, so that text an edit does not touch is copied over as
 * it stands. Locate walks the lines and reports the first matching section, its first matching key
 * and its last line that is not blank; the lookups and edits work from those offsets. FindValue,
 * SetValue and SectionLines expect decoded text, while Apply and ApplyLines take the raw file,
 * decode it once, edit it and encode the result in the file's own encoding.
 */
#include "platform/store/CIniText.h"

#include "platform/store/CUtf16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// A line as offsets into the text, so nothing is copied: in "a=1\r\nb" the first line is 0, 3, 5.
// nNext equals nEnd just when the text stops without a line end, which the edits test for.
struct CLine
{
    size_t nBegin; // offset of the line's first byte
    size_t nEnd;   // offset just past its text (before the line end)
    size_t nNext;  // offset of the next line
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s, size_t b, size_t e)
{
    while (b < e && IsBlank(s[b]))
    {
        ++b;
    }
    while (e > b && IsBlank(s[e - 1]))
    {
        --e;
    }
    return s.substr(b, e - b);
}

// Folds only ASCII letters, whatever the locale; other UTF-8 letters must match byte for byte.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
        {
            ca = static_cast<char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z')
        {
            cb = static_cast<char>(cb - 'A' + 'a');
        }
        if (ca != cb)
        {
            return false;
        }
    }
    return true;
}

// Without this skip a header on the first line would not be seen to begin with '['.
size_t SkipBom(const std::string& s)
{
    return s.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// The line that starts at i (past a byte-order mark at the text's start); nNext is the text's
// size after the last line. Each byte is looked at once, so a walk over the text is linear.
CLine LineAt(const std::string& s, size_t i)
{
    const size_t nEnd = std::min(s.find_first_of("\r\n", i), s.size());
    size_t nNext = nEnd;
    // "\r\n" is taken as one line end, and a lone "\r" or "\n" is one as well.
    if (nNext < s.size() && s[nNext] == '\r')
    {
        ++nNext;
    }
    if (nNext < s.size() && s[nNext] == '\n')
    {
        ++nNext;
    }
    return CLine{i, nEnd, nNext};
}

// The first byte in [b, e) equal to c, or e: a search never runs past its line.
size_t FindIn(const std::string& s, size_t b, size_t e, char c)
{
    const void* lp = b < e ? std::memchr(s.data() + b, c, e - b) : nullptr;
    return lp ? static_cast<size_t>(static_cast<const char*>(lp) - s.data()) : e;
}

// Section header "[name]": returns true with the trimmed name.
bool ParseSection(const std::string& s, const CLine& line, std::string& strName)
{
    size_t b = line.nBegin;
    while (b < line.nEnd && IsBlank(s[b]))
    {
        ++b;
    }
    if (b >= line.nEnd || s[b] != '[')
    {
        return false;
    }
    // The first ']' closes the name and the rest is ignored: "[a] x" gives "a". A line without ']'
    // is no header and is read as a key line.
    const size_t nClose = FindIn(s, b + 1, line.nEnd, ']');
    if (nClose >= line.nEnd)
    {
        return false;
    }
    strName = Trim(s, b + 1, nClose);
    return true;
}

// Key line "name = value" (a line without '=' is a key with an empty value).
void ParseKey(const std::string& s, const CLine& line, std::string& strKey, std::string& strValue)
{
    // Splits at the first '=', so "a = b=c" gives the key "a" and the value "b=c".
    const size_t nEq = FindIn(s, line.nBegin, line.nEnd, '=');
    if (nEq >= line.nEnd)
    {
        strKey = Trim(s, line.nBegin, line.nEnd);
        strValue.clear();
        return;
    }
    strKey = Trim(s, line.nBegin, nEq);
    strValue = Trim(s, nEq + 1, line.nEnd);
}

// Finds the first matching section, and in it the first matching key, in one walk over the
// text. A line not found has bFound false.
struct CFoundLine
{
    bool bFound = false;
    CLine line{};
};

// What Locate found. When the section is found, lastInSection is set too, so there is a place to
// insert even if the section is empty. strValue still has its quotes.
struct CLocation
{
    CFoundLine section;
    CFoundLine key;
    CFoundLine lastInSection; // the section's last line that is not blank
    std::string strValue;
};

CLocation Locate(const std::string& s, const std::string& strSection, const std::string& strKey)
{
    CLocation loc;
    for (size_t i = SkipBom(s); i < s.size();)
    {
        const CLine line = LineAt(s, i);
        // Advanced before any continue, so that no path through the loop can stay on the same
        // line.
        i = line.nNext;
        std::string strName;
        if (ParseSection(s, line, strName))
        {
            // A header of the same name ends it too, so keys in a repeated section are not seen.
            if (loc.section.bFound)
            {
                break; // the first matching section ends here
            }
            if (EqualNoCase(strName, strSection))
            {
                // The header stands as the section's last line until a line that is not blank
                // follows.
                loc.section = loc.lastInSection = CFoundLine{true, line};
            }
            continue;
        }
        if (!loc.section.bFound)
        {
            continue;
        }
        std::string strK, strV;
        ParseKey(s, line, strK, strV);
        if (strK.empty() && strV.empty())
        {
            continue; // a blank line, or a bare "="
        }
        // Comment lines get no special treatment: "; a=1" reads as a key named "; a", and it moves
        // the section's end.
        loc.lastInSection = CFoundLine{true, line};
        // The first of duplicate keys wins; the walk goes on because the section's end is still
        // needed.
        if (!loc.key.bFound && EqualNoCase(strK, strKey))
        {
            loc.key = CFoundLine{true, line};
            loc.strValue = std::move(strV);
        }
    }
    return loc;
}

// The text's first line end sets the style for added lines, even where the text mixes styles.
std::string LineEnd(const std::string& s)
{
    size_t n = s.find_first_of("\r\n");
    if (n == std::string::npos)
    {
        return CIniText::NewLineEnd();
    }
    if (s[n] == '\r')
    {
        return (n + 1 < s.size() && s[n + 1] == '\n') ? "\r\n" : "\r";
    }
    return "\n";
}

// Takes off one matching pair: "\"a\"" loses its quotes, while a single quote mark or an unlike
// pair stays.
std::string StripQuotes(const std::string& v)
{
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
    {
        return v.substr(1, v.size() - 2);
    }
    return v;
}
} // namespace

// Reads leading white space, one optional sign and then digits, and stops at the first other
// character: "12abc" gives 12, and text without digits gives 0.
int CIniText::ParseInt(const std::string& strText)
{
    size_t i = 0;
    while (i < strText.size() && (IsBlank(strText[i]) || strText[i] == '\n' || strText[i] == '\r' ||
                                  strText[i] == '\v' || strText[i] == '\f'))
    {
        ++i;
    }
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == '+' || strText[i] == '-'))
    {
        bNegative = strText[i] == '-';
        ++i;
    }
    // Unsigned, so that too many digits wrap around instead of overflowing a signed int:
    // "4294967297" gives 1.
    uint32_t nValue = 0;
    while (i < strText.size() && strText[i] >= '0' && strText[i] <= '9')
    {
        nValue = nValue * 10u + static_cast<uint32_t>(strText[i] - '0');
        ++i;
    }
    if (bNegative)
    {
        // For "-5" this gives 4294967291, which the cast below turns into -5.
        nValue = 0u - nValue;
    }
    return static_cast<int>(nValue); // modular since C++20
}

// Gives the section's lines trimmed and without blank ones; comment lines are included. A missing
// section and an empty one both give an empty list.
std::vector<std::string> CIniText::SectionLines(const std::string& strContent,
                                                const std::string& strSection)
{
    std::vector<std::string> astrLine;
    const CLocation loc = Locate(strContent, strSection, "");
    if (!loc.section.bFound)
    {
        return astrLine;
    }
    // In an empty section the last line is the header itself, so both offsets are equal and the
    // loop does not run.
    for (size_t i = loc.section.line.nNext; i < loc.lastInSection.line.nNext;)
    {
        const CLine line = LineAt(strContent, i);
        i = line.nNext;
        std::string strLine = Trim(strContent, line.nBegin, line.nEnd);
        if (!strLine.empty())
        {
            astrLine.push_back(std::move(strLine));
        }
    }
    return astrLine;
}

// strValue is written only when the key is found, so a default put there beforehand survives.
bool CIniText::FindValue(const std::string& strContent, const std::string& strSection,
                         const std::string& strKey, std::string& strValue)
{
    const CLocation loc = Locate(strContent, strSection, strKey);
    if (!loc.key.bFound)
    {
        return false;
    }
    strValue = StripQuotes(loc.strValue);
    return true;
}

// Has three cases: replace the key's line, add the key to an existing section, or append a new
// section.
std::string CIniText::SetValue(const std::string& strContent, const std::string& strSection,
                               const std::string& strKey, const std::string& strValue)
{
    const CLocation loc = Locate(strContent, strSection, strKey);
    const std::string strEol = LineEnd(strContent);
    if (loc.key.bFound)
    {
        const CLine& line = loc.key.line;
        std::string strK, strV;
        ParseKey(strContent, line, strK, strV);
        // The key keeps the file's spelling and the line keeps its end, but the spaces around '='
        // go: "Name = 1" set to 2 becomes "Name=2".
        return strContent.substr(0, line.nBegin) + strK + "=" + strValue +
               strContent.substr(line.nEnd);
    }
    if (loc.section.bFound)
    {
        const CLine& line = loc.lastInSection.line;
        std::string strInsert = strKey + "=" + strValue;
        if (line.nNext == line.nEnd)
        {
            // The section's last line has no line end (end of file).
            return strContent.substr(0, line.nEnd) + strEol + strInsert + strEol;
        }
        // Goes after the last line that is not blank, so empty lines before the next header stay
        // in front of that header.
        return strContent.substr(0, line.nNext) + strInsert + strEol +
               strContent.substr(line.nNext);
    }
    std::string strOut = strContent;
    // Without a line end the new header would join the last line. A text that is empty or just a
    // byte-order mark needs none.
    if (!strOut.empty() && strOut.back() != '\n' && strOut.back() != '\r' &&
        strOut.size() > SkipBom(strOut))
    {
        strOut += strEol;
    }
    strOut += "[" + strSection + "]" + strEol + strKey + "=" + strValue + strEol;
    return strOut;
}

namespace
{
// The file's text as UTF-8, with what it takes to write it back in its own encoding.
struct CDecoded
{
    CUtf16::EOrder eOrder = CUtf16::EOrder::None;
    std::string strTail;
    std::string strText;
};

CDecoded Decode(const std::string& strRaw)
{
    CDecoded d;
    d.eOrder = CUtf16::Detect(strRaw);
    d.strText =
        d.eOrder == CUtf16::EOrder::None ? strRaw : CUtf16::ToUtf8(strRaw, d.eOrder, d.strTail);
    return d;
}

// d must come from the same raw file, since its order and tail decide how the text is written
// back.
std::string Encode(const CDecoded& d, const std::string& strText)
{
    return d.eOrder == CUtf16::EOrder::None ? strText
                                            : CUtf16::FromUtf8(strText, d.eOrder, d.strTail);
}

} // namespace

std::string CIniText::ToText(const std::string& strRaw)
{
    return Decode(strRaw).strText;
}

std::string CIniText::Apply(const std::string& strRaw, const std::string& strSection,
                            const CKeyValues& aKeyValue)
{
    const CDecoded decoded = Decode(strRaw);
    std::string strText = decoded.strText;
    // Each pair is located afresh in the result of the one before, because an edit shifts the
    // offsets. New keys thus land in the given order, and a repeated key ends with its last value.
    for (const auto& [strKey, strValue] : aKeyValue)
    {
        strText = SetValue(strText, strSection, strKey, strValue);
    }
    return Encode(decoded, strText);
}

// Replaces the section's body with astrLine but keeps its comment lines. With "b=2", the body
// ";x", "a=1" becomes ";x", "b=2".
std::string CIniText::ApplyLines(const std::string& strRaw, const std::string& strSection,
                                 const std::vector<std::string>& astrLine)
{
    const CDecoded decoded = Decode(strRaw);
    const std::string& s = decoded.strText;
    const std::string strEol = LineEnd(s);
    const CLocation loc = Locate(s, strSection, "");
    std::string strBody;
    // If the section is missing, both offsets stay at the end: the whole text is the head and
    // nothing follows the new section.
    size_t nBegin = s.size(), nEnd = s.size();
    if (loc.section.bFound)
    {
        nBegin = loc.section.line.nNext;
        // Stops after the last line that is not blank, so the gap before the next header survives.
        nEnd = loc.lastInSection.line.nNext;
        for (size_t i = nBegin; i < nEnd;)
        {
            const CLine line = LineAt(s, i);
            i = line.nNext;
            const std::string strLine = Trim(s, line.nBegin, line.nEnd);
            if (!strLine.empty() && (strLine[0] == ';' || strLine[0] == '#'))
            {
                // Kept comments come before the new lines, wherever they stood, trimmed and with
                // the common line end.
                strBody += strLine + strEol;
            }
        }
    }
    for (const std::string& strLine : astrLine)
    {
        strBody += strLine + strEol;
    }
    std::string strHead = s.substr(0, nBegin);
    if (!loc.section.bFound)
    {
        if (!strHead.empty() && strHead.back() != '\n' && strHead.back() != '\r' &&
            strHead.size() > SkipBom(strHead))
        {
            strHead += strEol;
        }
        strHead += "[" + strSection + "]" + strEol;
    }
    else if (loc.section.line.nNext == loc.section.line.nEnd)
    {
        strHead += strEol; // the header ends the file
    }
    return Encode(decoded, strHead + strBody + s.substr(nEnd));
}
