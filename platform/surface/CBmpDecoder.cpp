/*
 * Parses a bitmap's headers, finds where its pixel bytes lie and how many the picture can need,
 * and expands raw or run-length rows into 32-bit colours. Each public function builds a
 * short-lived CDecoder over the caller's buffers. The header steps fill its members in a fixed
 * order, and the palette and pixel steps then rely on those members having been checked. Run
 * repeats the planning itself, so a decoder for the two-piece path needs nothing from the one that
 * made the layout. A failing step leaves its message through Fail, and the caller's picture is
 * written only after the whole decode has succeeded.
 */
#include "platform/surface/CBmpDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{

// Builds the value byte by byte, low byte first, so p needs no alignment and the host's byte order
// does not matter: 34 12 gives 0x1234. The caller must have checked that both bytes are there.
uint32_t Read16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p)
{
    // Each byte is made unsigned before it is shifted; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t ReadS32(const uint8_t* p)
{
    // Keeps the bit pattern, so FF FF FF FF becomes -1 and a negative height survives for
    // CheckSize.
    return static_cast<int32_t>(Read32(p));
}

// One colour channel described by a bit mask, widened to 8 bits.
struct CChannel
{
    uint32_t dwMask = 0;
    int nShift = 0;
    // The largest value the channel can hold, which is also the divisor in Get. It stays 0 until
    // Set succeeds, so Get must not be called before that.
    uint32_t dwMax = 0;

    bool Set(uint32_t dwNewMask)
    {
        dwMask = dwNewMask;
        // A zero mask has no lowest set bit: the shift below would be by 32, which is undefined,
        // and Get would divide by 0.
        if (dwMask == 0)
        {
            return false;
        }
        nShift = std::countr_zero(dwMask);
        uint32_t dwBits = dwMask >> nShift;
        // Adding 1 to an unbroken run of ones carries past all of them, so the two values share no
        // bit: 0x1F & 0x20 is 0. With a gap they do: 0x1B & 0x1C is 0x18.
        if ((dwBits & (dwBits + 1)) != 0)
        {
            return false; // not one contiguous run of bits
        }
        dwMax = dwBits;
        return true;
    }

    uint32_t Get(uint32_t dwValue) const
    {
        uint32_t v = (dwValue & dwMask) >> nShift;
        // Scales to 0..255 and rounds to nearest. For a 5-bit channel, 31 gives 255 and 16 gives
        // (4080 + 15) / 31 = 132. The product is 64-bit because a mask wider than 24 bits would
        // overflow 32.
        return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255u + dwMax / 2) / dwMax);
    }
};

enum : uint32_t
{
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

// Holds pointers and a reference, not copies, so the head, the pixel bytes and the error string
// must outlive it. One object serves one picture: flags such as m_bTopDown are set while parsing
// but not cleared again.
class CDecoder
{
  public:
    // lpHead holds the file's first nHead bytes; nFileSize is the size of the whole file.
    CDecoder(const uint8_t* lpHead, size_t nHead, uint64_t nFileSize, std::string& strError)
        : m_lpData(lpHead), m_nHead(nHead), m_nSize(nFileSize), m_strError(strError)
    {
    }

    bool Plan(CBmpDecoder::CLayout& layout);
    // lpPixels holds nPixels bytes from the file's pixel offset on.
    bool Run(const uint8_t* lpPixels, size_t nPixels, int& nWidth, int& nHeight,
             std::vector<uint32_t>& anPixel);

  private:
    // Returns false so that a check can store its message and leave in one statement.
    bool Fail(const std::string& strMessage)
    {
        m_strError = strMessage;
        return false;
    }
    bool ReadHeaders();
    // The steps of ReadHeaders, in the order their checks are made.
    bool ReadFileHeader();
    bool ReadInfoHeader();
    bool CheckSize();
    bool CheckFormat();
    bool ReadMasks();
    bool CheckPixelPlace();
    bool ReadPalette();
    bool DecodeRaw(std::vector<uint32_t>& anPixel);
    uint64_t RawBytes() const;
    bool DecodeRle(std::vector<uint32_t>& anPixel);
    struct CRleCursor
    {
        // May equal the width after a full row. That is a legal resting place; only putting
        // another pixel there fails.
        int64_t x = 0;
        int64_t nRow = 0; // from the bottom
    };
    bool PutRle(CRleCursor& at, uint32_t nIndex, std::vector<uint32_t>& anPixel);
    bool PutRleAbsolute(const uint8_t*& p, const uint8_t* lpEnd, uint32_t nValue, CRleCursor& at,
                        std::vector<uint32_t>& anPixel);
    bool PaletteColor(uint32_t nIndex, uint32_t& dwColor) const
    {
        if (nIndex >= m_adwPalette.size())
        {
            return false;
        }
        dwColor = m_adwPalette[nIndex];
        return true;
    }

    const uint8_t* m_lpData;
    // The bytes that may be read at m_lpData. Header, mask and palette reads are checked against
    // this, while the place of the pixels is checked against m_nSize, the whole file.
    size_t m_nHead;
    uint64_t m_nSize;
    const uint8_t* m_lpPixels = nullptr;
    size_t m_nPixels = 0;
    std::string& m_strError;

    uint32_t m_nHeaderSize = 0;
    bool m_bCore = false; // 12-byte OS/2 1.x header: 16-bit sizes, 3-byte palette entries
    bool m_bOs2v2 = false;
    int64_t m_nWidth = 0;
    int64_t m_nHeight = 0;
    bool m_bTopDown = false;
    uint32_t m_nBitCount = 0;
    // Keeps this default for the 12- and 16-byte headers, whose compression is not read.
    uint32_t m_nCompression = kRgb;
    uint32_t m_nColorsUsed = 0;
    uint64_t m_nImageSize = 0;
    uint64_t m_nPixelOffset = 0;
    // File offset just past the header and any masks that follow it; the palette starts here.
    uint64_t m_nAfterHeader = 0;
    CChannel m_Red, m_Green, m_Blue;
    // Entries are 0x00RRGGBB. It stays empty above 8 bits per pixel and may hold fewer entries
    // than an index can name.
    std::vector<uint32_t> m_adwPalette;
};

bool CDecoder::ReadHeaders()
{
    // The order matters, and && stops at the first failure. CheckSize makes the height positive
    // before RawBytes multiplies by it, and ReadMasks sets m_nAfterHeader, which CheckPixelPlace
    // compares with the pixel offset.
    return ReadFileHeader() && ReadInfoHeader() && CheckSize() && CheckFormat() && ReadMasks() &&
           CheckPixelPlace();
}

// The 14-byte file header and the size of the one after it.
bool CDecoder::ReadFileHeader()
{
    // 18 is the 14-byte file header plus the 4-byte size field that opens the next header, the
    // furthest byte this method reads.
    if (m_nHead < 18)
    {
        return Fail("the file is too short to be a BMP picture");
    }
    if (m_lpData[0] != 'B' || m_lpData[1] != 'M')
    {
        return Fail("the file is not a BMP picture (no \"BM\" signature)");
    }
    uint32_t nFileSize = Read32(m_lpData + 2);
    // A stated size of 0 is not checked, and one up to 1 MiB too large is tolerated. The
    // comparison comes before the subtraction so that the unsigned difference cannot wrap.
    if (nFileSize != 0 && nFileSize > m_nSize && nFileSize - m_nSize > 1024u * 1024u)
    {
        return Fail("the file is shorter than its header says");
    }
    m_nPixelOffset = Read32(m_lpData + 10);
    m_nHeaderSize = Read32(m_lpData + 14);
    switch (m_nHeaderSize)
    {
    case 12:
        m_bCore = true;
        break;
    case 16:
    case 64:
        m_bOs2v2 = true;
        break;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        break;
    default:
        return Fail("the BMP header has an unknown size");
    }
    // From here on the whole declared header is in memory, so ReadInfoHeader can use its fixed
    // offsets without further checks.
    if (14 + static_cast<uint64_t>(m_nHeaderSize) > m_nHead)
    {
        return Fail("the file ends inside the BMP header");
    }
    return true;
}

bool CDecoder::ReadInfoHeader()
{
    const uint8_t* h = m_lpData + 14;
    uint32_t nPlanes;
    if (m_bCore)
    {
        m_nWidth = Read16(h + 4);
        // Going through int16_t keeps the sign: 0xFFFE becomes -2, which CheckSize turns into two
        // rows stored from the top. The width above stays unsigned.
        m_nHeight = static_cast<int16_t>(Read16(h + 6));
        nPlanes = Read16(h + 8);
        m_nBitCount = Read16(h + 10);
    }
    else
    {
        m_nWidth = ReadS32(h + 4);
        m_nHeight = ReadS32(h + 8);
        nPlanes = Read16(h + 12);
        m_nBitCount = Read16(h + 14);
        // A 16-byte header ends right after the bit count. Reading these fields there would take
        // in the bytes that follow it, so they keep their zero defaults.
        if (m_nHeaderSize >= 40)
        {
            m_nCompression = Read32(h + 16);
            m_nImageSize = Read32(h + 20);
            m_nColorsUsed = Read32(h + 32);
            // 0 means unknown; anything else must be a density some device could have
            // (100 to 1,000,000 pixels per metre).
            for (int32_t nDensity : {ReadS32(h + 24), ReadS32(h + 28)})
            {
                if (nDensity != 0 && (nDensity < 100 || nDensity > 1000000))
                {
                    return Fail("the BMP header gives an impossible pixel density");
                }
            }
        }
    }
    if (nPlanes != 1)
    {
        return Fail("the BMP header gives a plane count other than 1");
    }
    return true;
}

bool CDecoder::CheckSize()
{
    if (m_nWidth <= 0)
    {
        return Fail("the BMP picture has no width");
    }
    if (m_nHeight == 0 || m_nHeight == INT32_MIN)
    {
        return Fail("the BMP picture has an invalid height");
    }
    // From here on the height is positive and only m_bTopDown remembers the direction. The row
    // arithmetic and the conversions to unsigned depend on that.
    if (m_nHeight < 0)
    {
        m_bTopDown = true;
        m_nHeight = -m_nHeight;
    }
    // Both limits must hold: 2048 x 512 is exactly 1,048,576 pixels and passes, while 2048 x 513
    // fails although each side is allowed. The product is 64-bit, so even unchecked 32-bit sides
    // cannot overflow it.
    if (m_nWidth > CBmpDecoder::kMaxSide || m_nHeight > CBmpDecoder::kMaxSide ||
        m_nWidth * m_nHeight > CBmpDecoder::kMaxPixels)
    {
        return Fail("the BMP picture is larger than the game accepts (" + std::to_string(m_nWidth) +
                    " x " + std::to_string(m_nHeight) + "; at most " +
                    std::to_string(CBmpDecoder::kMaxSide) + " pixels a side and " +
                    std::to_string(CBmpDecoder::kMaxPixels) + " in all)");
    }
    return true;
}

// The bit count and the compression, and whether they go together.
bool CDecoder::CheckFormat()
{
    if (!m_bOs2v2 && (m_nCompression == kJpeg || m_nCompression == kPng))
    {
        return Fail("the BMP picture holds JPEG or PNG data, which is not supported");
    }
    switch (m_nBitCount)
    {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return Fail("the BMP picture has an unsupported bit count");
    }
    // Compression numbers from 3 up do not mean bit fields, JPEG or PNG under this header, so they
    // must be refused before the switch below reads them that way.
    if (m_bOs2v2 && m_nCompression >= 3)
    {
        return Fail("the BMP picture uses an OS/2 compression that is not supported");
    }
    switch (m_nCompression)
    {
    case kRgb:
        break;
    case kRle8:
        if (m_nBitCount != 8)
        {
            return Fail("the BMP picture's RLE8 compression needs 8 bits per pixel");
        }
        break;
    case kRle4:
        if (m_nBitCount != 4)
        {
            return Fail("the BMP picture's RLE4 compression needs 4 bits per pixel");
        }
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (m_nBitCount != 16 && m_nBitCount != 32)
        {
            return Fail("the BMP picture's bit fields need 16 or 32 bits per pixel");
        }
        break;
    default:
        return Fail("the BMP picture uses an unknown compression");
    }
    // PutRle places rows from the bottom without looking at m_bTopDown, so a top-down picture must
    // not get that far.
    if ((m_nCompression == kRle8 || m_nCompression == kRle4) && m_bTopDown)
    {
        return Fail("the BMP picture is compressed and top-down, which is not allowed");
    }
    return true;
}

// The colour channels: the file's own masks, or the fixed ones of 16, 24 and 32 bits.
bool CDecoder::ReadMasks()
{
    m_nAfterHeader = 14 + static_cast<uint64_t>(m_nHeaderSize);
    if (m_nCompression == kBitFields || m_nCompression == kAlphaBitFields)
    {
        // Offset 54 serves every header size that gets here. After a 40-byte header the masks
        // follow it; in a longer one the same offset lies inside the header, so m_nAfterHeader
        // moves on only in the first case.
        const uint8_t* lpMasks = m_lpData + 14 + 40;
        if (m_nHeaderSize == 40)
        {
            // The masks follow a 40-byte header.
            uint64_t nMaskBytes = m_nCompression == kAlphaBitFields ? 16 : 12;
            if (m_nAfterHeader + nMaskBytes > m_nHead)
            {
                return Fail("the file ends inside the BMP colour masks");
            }
            m_nAfterHeader += nMaskBytes;
        }
        // Only red, green and blue are read. A fourth mask is counted in the bytes to skip, but
        // its channel is dropped, so the top byte of each pixel stays 0.
        if (!m_Red.Set(Read32(lpMasks)) || !m_Green.Set(Read32(lpMasks + 4)) ||
            !m_Blue.Set(Read32(lpMasks + 8)))
        {
            return Fail("the BMP picture has an invalid colour mask");
        }
        // Each bit may belong to one channel only, and a 16-bit pixel has nothing above bit 15 for
        // a mask to select.
        if ((m_Red.dwMask & m_Green.dwMask) || (m_Red.dwMask & m_Blue.dwMask) ||
            (m_Green.dwMask & m_Blue.dwMask) ||
            (m_nBitCount == 16 && ((m_Red.dwMask | m_Green.dwMask | m_Blue.dwMask) >> 16)))
        {
            return Fail("the BMP picture has overlapping or oversized colour masks");
        }
    }
    else if (m_nBitCount == 16)
    {
        // Five bits a channel with the top bit unused. These constants are contiguous and not
        // zero, so the results of Set need no check.
        m_Red.Set(0x7C00);
        m_Green.Set(0x03E0);
        m_Blue.Set(0x001F);
    }
    else if (m_nBitCount >= 24)
    {
        m_Red.Set(0xFF0000);
        m_Green.Set(0x00FF00);
        m_Blue.Set(0x0000FF);
    }
    return true;
}

// The pixels lie inside the file, and uncompressed rows are all there.
bool CDecoder::CheckPixelPlace()
{
    // Besides refusing bad offsets, this keeps two later unsigned subtractions from wrapping: file
    // size minus pixel offset here and in Plan, and pixel offset minus m_nAfterHeader in
    // ReadPalette.
    if (m_nPixelOffset < m_nAfterHeader || m_nPixelOffset >= m_nSize)
    {
        return Fail("the BMP picture's pixel data lies outside the file");
    }
    // The stated image size is only tested here; how much is read comes from the picture's
    // dimensions.
    if (m_nImageSize > m_nSize - m_nPixelOffset)
    {
        return Fail("the BMP header's image size is larger than the file");
    }
    // Uncompressed rows must all be there before a pixel is allocated for them.
    if (m_nCompression != kRle8 && m_nCompression != kRle4 && RawBytes() > m_nSize - m_nPixelOffset)
    {
        return Fail("the file ends inside the BMP pixel data");
    }
    return true;
}

uint64_t CDecoder::RawBytes() const
{
    // Rows are padded to whole 32-bit words. Five pixels of 24 bits are 120 bits: (120 + 31) / 32
    // = 4 words, so 16 bytes for 15 bytes of colour.
    const uint64_t nStride = ((static_cast<uint64_t>(m_nWidth) * m_nBitCount + 31) / 32) * 4;
    return nStride * static_cast<uint64_t>(m_nHeight);
}

// Fills layout only when the headers and the palette are all accepted. Run calls it too, for the
// members it sets as much as for its answer.
bool CDecoder::Plan(CBmpDecoder::CLayout& layout)
{
    if (!ReadHeaders() || !ReadPalette())
    {
        return false;
    }
    layout.nPixelOffset = m_nPixelOffset;
    if (m_nCompression == kRle8 || m_nCompression == kRle4)
    {
        // Every code yields at least one pixel, ends a row, or moves by a delta of four
        // bytes, so a stream longer than this holds nothing a picture could use.
        const uint64_t nPixels = static_cast<uint64_t>(m_nWidth * m_nHeight);
        // For a 10 x 2 picture this is 80 + 8 + 4 = 92 bytes. The line below cuts it to what the
        // file holds after the pixel offset, so the stream may be shorter than the bound.
        const uint64_t nBound = 4 * nPixels + 4 * static_cast<uint64_t>(m_nHeight) + 4;
        layout.nPixelBytes = std::min(nBound, m_nSize - m_nPixelOffset);
    }
    else
    {
        layout.nPixelBytes = RawBytes();
    }
    return true;
}

bool CDecoder::ReadPalette()
{
    if (m_nBitCount > 8)
    {
        return true; // a palette beside direct colours is only a hint; it is ignored
    }
    uint64_t nMax = uint64_t{1} << m_nBitCount;
    uint64_t nEntries = m_nColorsUsed == 0 ? nMax : m_nColorsUsed;
    if (nEntries > nMax)
    {
        nEntries = nMax; // extra entries could never be indexed
    }
    uint64_t nEntrySize = m_bCore ? 3 : 4;
    // Whole entries that fit between the headers and the pixels.
    uint64_t nRoom = (m_nPixelOffset - m_nAfterHeader) / nEntrySize;
    // An example with 8 bits per pixel: the headers end at 26, so a pixel offset of 56 leaves 30
    // bytes, and the palette gets 10 entries instead of 256.
    if (m_bCore && m_nColorsUsed == 0 && nRoom < nEntries)
    {
        nEntries = nRoom; // OS/2 1.x files size their palette by the pixel offset
    }
    if (nEntries > nRoom)
    {
        return Fail("the BMP palette does not fit before the pixel data");
    }
    // The room was measured in the file, but the entries are read from the head, which may be
    // shorter. The largest case, a 124-byte header with 256 entries, ends at byte 1162, well
    // inside kHeadBytes.
    if (m_nAfterHeader + nEntries * nEntrySize > m_nHead)
    {
        return Fail("the file ends inside the BMP palette");
    }
    m_adwPalette.resize(static_cast<size_t>(nEntries));
    const uint8_t* p = m_lpData + m_nAfterHeader;
    for (auto& dwColor : m_adwPalette)
    {
        // Entries are stored blue, green, red. A fourth byte, where there is one, is stepped over
        // and not used.
        dwColor = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        p += nEntrySize;
    }
    return true;
}

bool CDecoder::DecodeRaw(std::vector<uint32_t>& anPixel)
{
    const uint64_t nStride = ((static_cast<uint64_t>(m_nWidth) * m_nBitCount + 31) / 32) * 4;
    // CheckPixelPlace compared this with the file's size; here it is compared with the bytes
    // really handed over, which the caller chooses in the two-piece path.
    if (RawBytes() > m_nPixels)
    {
        return Fail("the file ends inside the BMP pixel data");
    }
    const size_t nW = static_cast<size_t>(m_nWidth);
    for (int64_t nRow = 0; nRow < m_nHeight; ++nRow)
    {
        const uint8_t* lpRow = m_lpPixels + nStride * static_cast<uint64_t>(nRow);
        // Unless the picture is top-down, the file's first row is the bottom one: with 4 rows, row
        // 0 goes to output row 3.
        int64_t nY = m_bTopDown ? nRow : m_nHeight - 1 - nRow;
        uint32_t* lpOut = anPixel.data() + static_cast<size_t>(nY) * nW;
        for (size_t x = 0; x < nW; ++x)
        {
            uint32_t dwColor = 0;
            switch (m_nBitCount)
            {
            case 1:
            case 2:
            case 4:
            case 8:
            {
                // The leftmost pixel sits in a byte's highest bits. At 4 bits, x = 2 starts at bit
                // 8, so byte 1 is shifted by 4 for its high half; x = 3 starts at bit 12, and a
                // shift of 0 gives the low half.
                size_t nBit = x * m_nBitCount;
                uint32_t nByte = lpRow[nBit / 8];
                uint32_t nIndex =
                    (nByte >> (8 - m_nBitCount - nBit % 8)) & ((1u << m_nBitCount) - 1);
                // The palette can be shorter than the bit count allows: with 10 entries, index 12
                // fails the whole picture instead of reading past the vector.
                if (!PaletteColor(nIndex, dwColor))
                {
                    return Fail("the BMP picture uses a colour beyond its palette");
                }
                break;
            }
            case 16:
            {
                uint32_t v = Read16(lpRow + x * 2);
                dwColor = (m_Red.Get(v) << 16) | (m_Green.Get(v) << 8) | m_Blue.Get(v);
                break;
            }
            case 24:
            {
                const uint8_t* p = lpRow + x * 3;
                dwColor =
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                break;
            }
            // Only 32 bits can arrive here, because CheckFormat refuses other counts. Bits outside
            // the three masks are ignored.
            default:
            {
                uint32_t v = Read32(lpRow + x * 4);
                dwColor = (m_Red.Get(v) << 16) | (m_Green.Get(v) << 8) | m_Blue.Get(v);
                break;
            }
            }
            lpOut[x] = dwColor;
        }
    }
    return true;
}

// Both encoded and absolute runs write through here, so this one check guards each pixel against
// the picture's edge. A run does not wrap into the next row: a pixel at x equal to the width is an
// error.
bool CDecoder::PutRle(CRleCursor& at, uint32_t nIndex, std::vector<uint32_t>& anPixel)
{
    if (at.x >= m_nWidth || at.nRow >= m_nHeight)
    {
        return Fail("the BMP picture's RLE data runs past the edge of the picture");
    }
    uint32_t dwColor;
    if (!PaletteColor(nIndex, dwColor))
    {
        return Fail("the BMP picture uses a colour beyond its palette");
    }
    // The cursor counts rows from the bottom but the output starts at the top. In an 8 x 10
    // picture, x = 3 in row 0 is element 9 * 8 + 3 = 75.
    anPixel[static_cast<size_t>((m_nHeight - 1 - at.nRow) * m_nWidth + at.x)] = dwColor;
    ++at.x;
    return true;
}

// An absolute run of nValue pixels at p, padded to a 16-bit boundary; p moves past it.
bool CDecoder::PutRleAbsolute(const uint8_t*& p, const uint8_t* lpEnd, uint32_t nValue,
                              CRleCursor& at, std::vector<uint32_t>& anPixel)
{
    const bool bRle4 = m_nCompression == kRle4;
    // Five pixels take 3 bytes in RLE4, padded to 4, and 5 bytes in RLE8, padded to 6.
    uint64_t nBytes = bRle4 ? (nValue + 1) / 2 : nValue;
    uint64_t nPadded = (nBytes + 1) & ~uint64_t{1};
    // Tests the padded length, so neither the reads in the loop nor the final step of p can pass
    // lpEnd.
    if (static_cast<uint64_t>(lpEnd - p) < nPadded)
    {
        return Fail("the BMP picture's RLE data ends inside an absolute run");
    }
    for (uint32_t i = 0; i < nValue; ++i)
    {
        // In RLE4 the even pixels are in a byte's high half and the odd ones in its low half.
        uint32_t nIndex = bRle4 ? ((i & 1) ? (p[i / 2] & 15) : (p[i / 2] >> 4)) : p[i];
        if (!PutRle(at, nIndex, anPixel))
        {
            return false;
        }
    }
    p += nPadded;
    return true;
}

bool CDecoder::DecodeRle(std::vector<uint32_t>& anPixel)
{
    const bool bRle4 = m_nCompression == kRle4;
    const uint8_t* p = m_lpPixels;
    const uint8_t* lpEnd = m_lpPixels + m_nPixels;
    CRleCursor at;
    for (;;)
    {
        // Every code takes at least two bytes. The stream must end with its marker: running out
        // here fails even when all pixels have been painted.
        if (lpEnd - p < 2)
        {
            return Fail("the BMP picture's RLE data ends without an end marker");
        }
        uint32_t nCount = p[0];
        uint32_t nValue = p[1];
        p += 2;
        if (nCount > 0)
        {
            for (uint32_t i = 0; i < nCount; ++i)
            {
                // An RLE4 run alternates between the two halves of its byte: count 5 with value
                // 0x12 paints 1, 2, 1, 2, 1.
                uint32_t nIndex = bRle4 ? ((i & 1) ? (nValue & 15) : (nValue >> 4)) : nValue;
                if (!PutRle(at, nIndex, anPixel))
                {
                    return false;
                }
            }
            continue;
        }
        if (nValue == 0) // end of line
        {
            // Pixels left over in the row keep the zero they were created with. The row may step
            // beyond the top without an error here; only a later pixel or delta is refused.
            at.x = 0;
            ++at.nRow;
            continue;
        }
        if (nValue == 1) // end of bitmap
        {
            return true;
        }
        if (nValue == 2) // delta
        {
            if (lpEnd - p < 2)
            {
                return Fail("the BMP picture's RLE data ends inside a delta");
            }
            // The delta is relative, right and then up, and the pixels it jumps over are left at
            // zero. Landing exactly on the width or height is accepted, since an end marker may
            // follow.
            at.x += p[0];
            at.nRow += p[1];
            p += 2;
            if (at.x > m_nWidth || at.nRow > m_nHeight)
            {
                return Fail("the BMP picture's RLE delta moves past the edge of the picture");
            }
            continue;
        }
        // Values 3 to 255 are left, and here the value is the number of pixels that follow
        // literally.
        if (!PutRleAbsolute(p, lpEnd, nValue, at, anPixel))
        {
            return false;
        }
    }
}

// Plans, picks the source of the pixel bytes, then decodes into a local vector, so a failure
// leaves the caller's size and pixels as they were.
bool CDecoder::Run(const uint8_t* lpPixels, size_t nPixels, int& nWidth, int& nHeight,
                   std::vector<uint32_t>& anPixel)
{
    CBmpDecoder::CLayout layout;
    if (!Plan(layout))
    {
        return false;
    }
    if (!lpPixels)
    {
        // The whole file is in memory: the pixels follow the header in it.
        lpPixels = m_lpData + std::min<uint64_t>(m_nPixelOffset, m_nHead);
        // The incoming count is ignored in this case. Clamping the offset to the head keeps the
        // subtraction from wrapping.
        nPixels = static_cast<size_t>(m_nHead - std::min<uint64_t>(m_nPixelOffset, m_nHead));
    }
    m_lpPixels = lpPixels;
    m_nPixels = nPixels;
    // The zero fill matters for RLE, whose skipped pixels are never written. CheckSize has already
    // bounded the product by kMaxPixels.
    std::vector<uint32_t> anOut(static_cast<size_t>(m_nWidth * m_nHeight), 0);
    bool bOk =
        (m_nCompression == kRle8 || m_nCompression == kRle4) ? DecodeRle(anOut) : DecodeRaw(anOut);
    if (!bOk)
    {
        return false;
    }
    nWidth = static_cast<int>(m_nWidth);
    nHeight = static_cast<int>(m_nHeight);
    anPixel = std::move(anOut);
    return true;
}

} // namespace

bool CBmpDecoder::Decode(const uint8_t* lpData, size_t nSize, int& nWidth, int& nHeight,
                         std::vector<uint32_t>& anPixel, std::string& strError)
{
    // The head is the whole file, so its length is also the file size, and the null pointer below
    // tells Run to find the pixels inside it.
    CDecoder decoder(lpData, nSize, nSize, strError);
    return decoder.Run(nullptr, 0, nWidth, nHeight, anPixel);
}

bool CBmpDecoder::Plan(const uint8_t* lpHead, size_t nHead, uint64_t nFileSize, CLayout& layout,
                       std::string& strError)
{
    CDecoder decoder(lpHead, nHead, nFileSize, strError);
    return decoder.Plan(layout);
}

bool CBmpDecoder::Decode(const uint8_t* lpHead, size_t nHead, uint64_t nFileSize,
                         const uint8_t* lpPixels, size_t nPixels, int& nWidth, int& nHeight,
                         std::vector<uint32_t>& anPixel, std::string& strError)
{
    // The head is parsed again, so it must be the one the layout came from, and lpPixels must
    // start at that layout's pixel offset. A null lpPixels would make Run look for the pixels in
    // the head instead.
    CDecoder decoder(lpHead, nHead, nFileSize, strError);
    return decoder.Run(lpPixels, nPixels, nWidth, nHeight, anPixel);
}
