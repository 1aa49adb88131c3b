#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 with the zlib polynomial; pass the previous result to continue a running CRC.
uint32_t Crc32(const void* lpData, size_t nSize, uint32_t nCrc = 0);
