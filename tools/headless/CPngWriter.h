#pragma once

#include <cstdint>
#include <string>

// Writes pixels as a PNG file, encoded by stb_image_write.
class CPngWriter
{
  public:
    // 0x00RRGGBB pixels as an RGB picture (frame dumps); false with the reason in strError.
    static bool Write(const std::string& strPath, const uint32_t* lpPixels, int nWidth, int nHeight,
                      std::string& strError);
    // 0xAARRGGBB pixels as an RGBA picture (icons).
    static bool WriteWithAlpha(const std::string& strPath, const uint32_t* lpPixels, int nWidth,
                               int nHeight);
};
