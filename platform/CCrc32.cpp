/*
 * Computes a CRC-32 a byte at a time through a table built on the first call; since the sum is
 * inverted on entry and exit, an earlier result passed as nCrc continues it.
 */
#include "CCrc32.h"

#include <array>

uint32_t Crc32(const void* lpData, size_t nSize, uint32_t nCrc)
{
    static const std::array<uint32_t, 256> s_anTable = [] {
        std::array<uint32_t, 256> an{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
            {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            an[i] = c;
        }
        return an;
    }();
    const auto* p = static_cast<const uint8_t*>(lpData);
    nCrc = ~nCrc;
    for (size_t i = 0; i < nSize; ++i)
    {
        nCrc = s_anTable[(nCrc ^ p[i]) & 0xFFu] ^ (nCrc >> 8);
    }
    return ~nCrc;
}
