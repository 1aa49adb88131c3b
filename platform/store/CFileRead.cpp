/*
 * Builds exact and whole-file reads on Open and ReadUpTo. ReadAt treats a short read as a failure,
 * while ReadWhole accepts it and cuts the text to what came.
 */
#include "platform/store/CFile.h"

// What every system's CFile does the same way, over its own Open and ReadUpTo.
bool CFile::ReadAt(uint64_t nOffset, void* lpBuffer, size_t n, std::string& strError) const
{
    const int64_t nGot = ReadUpTo(nOffset, lpBuffer, n, strError);
    // ReadUpTo gives no reason for a short count; for -1 it has already set its own.
    if (nGot >= 0 && static_cast<size_t>(nGot) < n)
    {
        strError = "the file ended early (it shrank while it was read)";
    }
    return nGot >= 0 && static_cast<size_t>(nGot) == n;
}

CFile::EOpen CFile::ReadWhole(const std::string& strPath, uint64_t nMaxSize, std::string& strData,
                              std::string& strError)
{
    CFile file;
    const EOpen e = file.Open(strPath, nMaxSize, strError);
    if (e != EOpen::Opened)
    {
        return e;
    }
    // Sized from what Open recorded, so bytes appended since then are not read.
    strData.assign(static_cast<size_t>(file.GetSize()), '\0');
    const int64_t nGot = file.ReadUpTo(0, strData.data(), strData.size(), strError);
    if (nGot < 0)
    {
        return EOpen::Failed;
    }
    strData.resize(static_cast<size_t>(nGot));
    return EOpen::Opened;
}
