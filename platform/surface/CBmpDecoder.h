#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decodes a Windows or OS/2 bitmap into 0x00RRGGBB pixels, rows from the top. Every header
// field is checked in 64-bit arithmetic, against the size of the whole file, before anything is
// allocated, so a hostile file can neither crash the decoder nor make it allocate more than the
// picture it really holds; and a file is read no further than its picture needs.
class CBmpDecoder
{
  public:
    // What a game picture could ever use (the screen is 640 x 480, the largest picture a sheet
    // of 64-pixel cells), with room to spare: 2048 pixels a side, 1 Mi pixels (4 MiB decoded)
    // in all, so that three of the largest cost the game some 20 MB, not 80.
    static constexpr int kMaxSide = 2048;
    static constexpr int64_t kMaxPixels = int64_t{1} << 20;
    // Enough of a file's start for any header, colour masks and palette.
    static constexpr size_t kHeadBytes = 4096;

    // Where a file's pixel data lies, and how much of it the picture can use.
    struct CLayout
    {
        uint64_t nPixelOffset = 0;
        uint64_t nPixelBytes = 0;
    };

    // A whole file in memory: true with the picture, or false with a message in strError.
    static bool Decode(const uint8_t* lpData, size_t nSize, int& nWidth, int& nHeight,
                       std::vector<uint32_t>& anPixel, std::string& strError);
    // A file read in two pieces: its first bytes (at least kHeadBytes, or all of a shorter
    // file) tell the layout; then the pixel bytes the layout names are read and decoded.
    static bool Plan(const uint8_t* lpHead, size_t nHead, uint64_t nFileSize, CLayout& layout,
                     std::string& strError);
    static bool Decode(const uint8_t* lpHead, size_t nHead, uint64_t nFileSize,
                       const uint8_t* lpPixels, size_t nPixels, int& nWidth, int& nHeight,
                       std::vector<uint32_t>& anPixel, std::string& strError);
};
