/*
 * Turns UTF-16 text into UTF-8 and back so that unchanged text returns to the same bytes. The
 * order Detect finds goes to ToUtf8 and again to FromUtf8, along with the tail ToUtf8 set aside.
 * Both conversions expect Little or Big, as whatever is not Little is handled as big-endian.
 * Surrogates without a partner travel as three-byte sequences, which strict UTF-8 forbids but both
 * directions here accept.
 */
#include "platform/store/CUtf16.h"

#include <cstdint>

namespace
{
void PutUnit(std::string& s, uint32_t n, CUtf16::EOrder eOrder)
{
    const char cHigh = static_cast<char>(n >> 8), cLow = static_cast<char>(n & 0xFF);
    if (eOrder == CUtf16::EOrder::Little)
    {
        s += cLow;
        s += cHigh;
    }
    else
    {
        s += cHigh;
        s += cLow;
    }
}

void PutUtf8(std::string& s, uint32_t c)
{
    if (c < 0x80)
    {
        s += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

CUtf16::EOrder CUtf16::Detect(const std::string& strRaw)
{
    if (strRaw.size() >= 2 && strRaw[0] == '\xFF' && strRaw[1] == '\xFE')
    {
        return EOrder::Little;
    }
    if (strRaw.size() >= 2 && strRaw[0] == '\xFE' && strRaw[1] == '\xFF')
    {
        return EOrder::Big;
    }
    return EOrder::None;
}

std::string CUtf16::ToUtf8(const std::string& strRaw, EOrder eOrder, std::string& strTail)
{
    std::string s;
    // Steps over the byte-order mark without looking at it. The text must hold at least these two
    // bytes, as it does when Detect gave Little or Big; otherwise the substr below throws.
    size_t i = 2;
    auto Unit = [&](size_t n) -> uint32_t
    {
        const auto a = static_cast<unsigned char>(strRaw[n]);
        const auto b = static_cast<unsigned char>(strRaw[n + 1]);
        return eOrder == EOrder::Little ? (uint32_t{b} << 8 | a) : (uint32_t{a} << 8 | b);
    };
    for (; i + 1 < strRaw.size(); i += 2)
    {
        uint32_t c = Unit(i);
        // A pair needs four whole bytes, so the last unit of the text is never taken for the first
        // half of one.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < strRaw.size())
        {
            uint32_t d = Unit(i + 2);
            if (d >= 0xDC00 && d < 0xE000)
            {
                // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. When the
                // second unit does not fit, c stays as it is and that unit is read afresh in the
                // next round.
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                i += 2;
            }
        }
        PutUtf8(s, c);
    }
    // i now stands at the end or one byte before it, so the tail is empty or a single byte.
    strTail = strRaw.substr(i);
    return s;
}

std::string CUtf16::FromUtf8(const std::string& strText, EOrder eOrder, const std::string& strTail)
{
    std::string s;
    PutUnit(s, 0xFEFF, eOrder);
    for (size_t i = 0; i < strText.size();)
    {
        const auto b = static_cast<unsigned char>(strText[i]);
        uint32_t c;
        size_t n;
        if (b < 0x80)
        {
            c = b, n = 1;
        }
        else if (b >= 0xF0)
        {
            c = b & 0x07u, n = 4;
        }
        else if (b >= 0xE0)
        {
            c = b & 0x0Fu, n = 3;
        }
        else if (b >= 0xC0)
        {
            c = b & 0x1Fu, n = 2;
        }
        else
        {
            c = b, n = 1; // a stray continuation byte: kept as a unit of its own
        }
        for (size_t k = 1; k < n; ++k)
        {
            // Zero bits stand in past the end, so a sequence cut short still yields a value
            // without reading beyond the text.
            const uint32_t cb =
                i + k < strText.size() ? static_cast<unsigned char>(strText[i + k]) : 0u;
            c = (c << 6) | (cb & 0x3Fu);
        }
        i += n;
        // The reverse of the pairing in ToUtf8: 0x1F600 leaves 0xF600, whose upper bits 0x3D and
        // lower ten bits 0x200 give D83D DE00. A lone surrogate lies below 0x10000 and goes out as
        // the unit it was.
        if (c >= 0x10000)
        {
            c -= 0x10000;
            PutUnit(s, 0xD800 + (c >> 10), eOrder);
            PutUnit(s, 0xDC00 + (c & 0x3FF), eOrder);
        }
        else
        {
            PutUnit(s, c, eOrder);
        }
    }
    return s + strTail;
}
