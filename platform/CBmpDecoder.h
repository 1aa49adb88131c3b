#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decodes a Windows or OS/2 bitmap held in memory into 0x00RRGGBB pixels, rows from the top.
// Every header field is checked in 64-bit arithmetic before anything is allocated, so a hostile
// file can neither crash the decoder nor make it allocate more than the picture it really holds.
class CBmpDecoder
{
  public:
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t{1} << 24;

    // Returns true and fills the picture, or false with a message in strError.
    static bool Decode(const uint8_t* lpData, size_t nSize, int& nWidth, int& nHeight,
                       std::vector<uint32_t>& anPixel, std::string& strError);
};
