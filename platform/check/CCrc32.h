#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 with the zlib polynomial, for the checks of frames and files.
class CCrc32
{
  public:
    // Pass the previous result as nCrc to continue a running CRC.
    static uint32_t Of(const void* lpData, size_t nSize, uint32_t nCrc = 0);
};
