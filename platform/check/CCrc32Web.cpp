/*
 * Computes CRC-32 four bytes at a time from four lookup tables, then takes the last zero to three
 * bytes singly. The tables are built on the first call and shared by later ones.
 */
#include "platform/check/CCrc32.h"

#include <array>

// The same CRC-32 without zlib, for platforms that have none (the browser): slicing by four
// bytes over a table made once.
namespace
{
using CTable = std::array<std::array<uint32_t, 256>, 4>;

// Entry t[k][i] is the effect of byte i with k zero bytes after it. In t[0], 0x80 shifts down to 1
// in seven steps and the eighth gives 0xEDB88320.
CTable MakeTable()
{
    CTable t{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
        {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
    {
        for (size_t k = 1; k < 4; ++k)
        {
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        }
    }
    return t;
}
} // namespace

uint32_t CCrc32::Of(const void* lpData, size_t nSize, uint32_t nCrc)
{
    static const CTable s_table = MakeTable();
    const auto* p = static_cast<const unsigned char*>(lpData);
    // Undoes the inversion of the previous result, so a running CRC continues.
    uint32_t c = ~nCrc;
    for (; nSize >= 4; nSize -= 4, p += 4)
    {
        c ^= static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
             (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        // The lowest byte came first and has three more behind it, hence table 3.
        c = s_table[3][c & 0xFF] ^ s_table[2][(c >> 8) & 0xFF] ^ s_table[1][(c >> 16) & 0xFF] ^
            s_table[0][c >> 24];
    }
    for (; nSize > 0; --nSize, ++p)
    {
        c = s_table[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    }
    return ~c;
}
