/*
 * Builds the whole BMP in memory, a 54-byte header and then the rows, and writes it in one call.
 * Put16 and Put32 add the low byte first on any machine, as the format needs. The result is false
 * when the file cannot be opened, fully written or closed.
 */
#include "tools/picgen/CBmpWriter.h"

#include "platform/surface/CDIB32.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
void Put16(std::vector<uint8_t>& a, uint32_t v)
{
    a.push_back(static_cast<uint8_t>(v));
    a.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& a, uint32_t v)
{
    Put16(a, v & 0xFFFF);
    Put16(a, v >> 16);
}
} // namespace

bool CBmpWriter::Write(const std::string& strPath, const CDIB32& surface)
{
    const int w = surface.GetWidth(), h = surface.GetHeight();
    // Rows are padded to a multiple of 4 bytes: 150 pixels take 450 bytes, stored as 452.
    const uint32_t nStride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t nImage = nStride * static_cast<uint32_t>(h);
    std::vector<uint8_t> a;
    a.push_back('B');
    a.push_back('M');
    Put32(a, 54 + nImage);
    Put32(a, 0);
    Put32(a, 54);
    Put32(a, 40);
    Put32(a, static_cast<uint32_t>(w));
    Put32(a, static_cast<uint32_t>(h));
    Put16(a, 1);
    Put16(a, 24);
    Put32(a, 0);
    Put32(a, nImage);
    Put32(a, 2835); // 72 dpi
    Put32(a, 2835);
    Put32(a, 0);
    Put32(a, 0);
    // A positive height in the header means the bottom row comes first.
    for (int y = h - 1; y >= 0; --y)
    {
        for (int x = 0; x < w; ++x)
        {
            uint32_t c = surface.GetPixel(x, y);
            a.push_back(static_cast<uint8_t>(c));
            a.push_back(static_cast<uint8_t>(c >> 8));
            a.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t p = static_cast<uint32_t>(w) * 3; p < nStride; ++p)
        {
            a.push_back(0);
        }
    }
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f)
    {
        return false;
    }
    bool bOk = std::fwrite(a.data(), 1, a.size(), f) == a.size();
    // fclose stands first so that it runs even after a short write.
    return (std::fclose(f) == 0) && bOk;
}
