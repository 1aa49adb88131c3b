#pragma once

#include <cstdint>
#include <string>

// Writes 0x00RRGGBB pixels as an RGB PNG (stored deflate blocks: no compression library needed).
class CPngWriter
{
  public:
    static bool Write(const std::string& strPath, const uint32_t* lpPixels, int nWidth,
                      int nHeight);
};
