/*
 * Builds a whole PNG in memory from 32-bit pixels and then writes it out in one go. Rows become a
 * filter byte plus RGB triples, go into a zlib stream of uncompressed blocks, and are framed by
 * Chunk between the header and end chunks. The file is opened only after that, so a bad size
 * leaves an existing file untouched.
 */
#include "CPngWriter.h"

#include "../CCrc32.h"

#include <cstdio>
#include <vector>

namespace
{
void Put32(std::vector<uint8_t>& a, uint32_t v)
{
    a.push_back(static_cast<uint8_t>(v >> 24));
    a.push_back(static_cast<uint8_t>(v >> 16));
    a.push_back(static_cast<uint8_t>(v >> 8));
    a.push_back(static_cast<uint8_t>(v));
}

void Chunk(std::vector<uint8_t>& out, const char* lpType, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so its start is marked after the length is
    // written.
    size_t nStart = out.size();
    out.insert(out.end(), lpType, lpType + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + nStart, out.size() - nStart));
}
} // namespace

bool CPngWriter::Write(const std::string& strPath, const uint32_t* lpPixels, int nWidth,
                       int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
    {
        return false;
    }
    const size_t nW = static_cast<size_t>(nWidth), nH = static_cast<size_t>(nHeight);
    std::vector<uint8_t> raw;
    raw.reserve((nW * 3 + 1) * nH);
    for (size_t y = 0; y < nH; ++y)
    {
        raw.push_back(0); // no filter
        for (size_t x = 0; x < nW; ++x)
        {
            uint32_t c = lpPixels[y * nW + x];
            raw.push_back(static_cast<uint8_t>(c >> 16));
            raw.push_back(static_cast<uint8_t>(c >> 8));
            raw.push_back(static_cast<uint8_t>(c));
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    uint32_t a = 1, b = 0; // Adler-32
    for (uint8_t c : raw)
    {
        // Reducing both sums at each byte keeps them far below 32-bit overflow.
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    for (size_t nPos = 0; nPos < raw.size() || nPos == 0;)
    {
        // A stored block's length field has 16 bits. A 640 x 480 image has 922,080 raw bytes:
        // fourteen full blocks and one of 4,590.
        size_t nLen = raw.size() - nPos < 65535 ? raw.size() - nPos : 65535;
        bool bLast = nPos + nLen == raw.size();
        z.push_back(bLast ? 1 : 0);
        z.push_back(static_cast<uint8_t>(nLen));
        z.push_back(static_cast<uint8_t>(nLen >> 8));
        // The length is followed by its complement, both low byte first, unlike the big-endian
        // checksum at the end of the stream.
        z.push_back(static_cast<uint8_t>(~nLen));
        z.push_back(static_cast<uint8_t>(~nLen >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(nPos),
                 raw.begin() + static_cast<long>(nPos + nLen));
        nPos += nLen;
        if (bLast)
        {
            break;
        }
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(nWidth));
    Put32(ihdr, static_cast<uint32_t>(nHeight));
    // Eight bits per sample, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f)
    {
        return false;
    }
    bool bOk = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose runs even after a short write, and its own failure counts because buffered data may
    // only reach the disk then.
    return (std::fclose(f) == 0) && bOk;
}
