/*
 * Unpacks 32-bit pixels into bytes, has stb_image_write encode them as PNG into memory through
 * Append, then writes the file in one call. Encoding ends before the file is opened, so a picture
 * that fails to encode leaves an existing file as it was. Both public methods go through Encode
 * and differ in the alpha channel and in whether the caller gets the reason.
 */
#include "tools/headless/CPngWriter.h"

#include "platform/store/CFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

namespace
{
// The encoder may hand over its output in several pieces, so each is added at the end of the
// vector in lpContext.
void Append(void* lpContext, void* lpData, int nSize)
{
    auto& out = *static_cast<std::vector<uint8_t>*>(lpContext);
    const auto* lp = static_cast<const uint8_t*>(lpData);
    out.insert(out.end(), lp, lp + nSize);
}

bool Encode(const std::string& strPath, const uint32_t* lpPixels, int nWidth, int nHeight,
            bool bAlpha, std::string& strError)
{
    // Zero and negative sizes must stop before the casts to size_t, and the upper bound keeps the
    // row length well inside an int: 32768 * 4 is 131072.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > (1 << 15) || nHeight > (1 << 15))
    {
        strError = "no picture of that size can be written";
        return false;
    }
    const int nChannels = bAlpha ? 4 : 3;
    const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    std::vector<uint8_t> abRaw;
    abRaw.reserve(nCount * static_cast<size_t>(nChannels));
    for (size_t i = 0; i < nCount; ++i)
    {
        const uint32_t c = lpPixels[i];
        abRaw.push_back(static_cast<uint8_t>(c >> 16));
        abRaw.push_back(static_cast<uint8_t>(c >> 8));
        abRaw.push_back(static_cast<uint8_t>(c));
        if (bAlpha)
        {
            abRaw.push_back(static_cast<uint8_t>(c >> 24));
        }
    }
    std::vector<uint8_t> abOut;
    if (!stbi_write_png_to_func(Append, &abOut, nWidth, nHeight, nChannels, abRaw.data(),
                                nWidth * nChannels) ||
        abOut.empty())
    {
        strError = "the picture could not be encoded";
        return false;
    }
    FILE* f = CFile::OpenStream(strPath, "wb");
    if (!f)
    {
        strError = std::strerror(errno);
        return false;
    }
    // Checked to the end: a full disk often shows only when the buffer is written at close.
    bool bOk = std::fwrite(abOut.data(), 1, abOut.size(), f) == abOut.size() && std::fflush(f) == 0;
    if (!bOk)
    {
        // Read before fclose, which may change errno.
        strError = std::strerror(errno);
    }
    // The stream is closed even after a failed write, but the first reason stands.
    if (std::fclose(f) != 0 && bOk)
    {
        strError = std::strerror(errno);
        bOk = false;
    }
    return bOk;
}
} // namespace

bool CPngWriter::Write(const std::string& strPath, const uint32_t* lpPixels, int nWidth,
                       int nHeight, std::string& strError)
{
    return Encode(strPath, lpPixels, nWidth, nHeight, false, strError);
}

bool CPngWriter::WriteWithAlpha(const std::string& strPath, const uint32_t* lpPixels, int nWidth,
                                int nHeight)
{
    std::string strError;
    return Encode(strPath, lpPixels, nWidth, nHeight, true, strError);
}
