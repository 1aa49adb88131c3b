#include "platform/check/CCrc32.h"

#include <zlib.h>

// zlib's CRC-32: twice as fast as a table of our own, and the trace takes one per frame.
uint32_t CCrc32::Of(const void* lpData, size_t nSize, uint32_t nCrc)
{
    const auto* p = static_cast<const Bytef*>(lpData);
    uLong c = nCrc;
    while (nSize > 0)
    {
        const uInt nChunk = nSize > (1u << 30) ? (1u << 30) : static_cast<uInt>(nSize);
        c = crc32(c, p, nChunk);
        p += nChunk;
        nSize -= nChunk;
    }
    return static_cast<uint32_t>(c);
}
