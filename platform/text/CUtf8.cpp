/*
 * Decodes UTF-8 strictly and finds cut positions between characters.
 */
#include "platform/text/CUtf8.h"

std::vector<uint32_t> CUtf8::Decode(const std::string& strText)
{
    std::vector<uint32_t> an;
    const auto* p = reinterpret_cast<const unsigned char*>(strText.data());
    const size_t n = strText.size();
    for (size_t i = 0; i < n;)
    {
        uint32_t c = p[i];
        size_t nLen = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
        if (nLen == 0 || i + nLen > n)
        {
            an.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits: E2 82 AC has length 3, mask 0x0F leaves 2, and the two following
        // bytes make it 0x20AC.
        uint32_t v = nLen == 1 ? c : c & (0x7Fu >> nLen);
        bool bOk = true;
        for (size_t k = 1; k < nLen; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
            {
                bOk = false;
                break;
            }
            v = (v << 6) | (p[i + k] & 0x3Fu);
        }
        // Smallest value each length may encode; C0 80 decodes to 0, below 0x80, and is refused as
        // overlong.
        static const uint32_t s_anMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!bOk || v < s_anMin[nLen] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        {
            an.push_back(0xFFFD);
            // Only one byte is skipped, so E2 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        an.push_back(v);
        i += nLen;
    }
    return an;
}

size_t CUtf8::CutPoint(const std::string& strText, size_t nMaxBytes)
{
    if (strText.size() <= nMaxBytes)
    {
        return strText.size();
    }
    size_t n = nMaxBytes;
    // Looks at the first byte cut off: if it continues a character, the cut moves back to that
    // character's start.
    while (n > 0 && (static_cast<unsigned char>(strText[n]) & 0xC0) == 0x80)
    {
        --n;
    }
    return n;
}
