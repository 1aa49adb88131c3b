#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A regular file open for reading, closed with the object.
class CFile
{
  public:
    enum class EOpen
    {
        Opened,
        Missing, // nothing of that name exists: the caller may look elsewhere
        Failed,  // something is there but cannot be read as a file; strError says why
    };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    // Opens a regular file of at most nMaxSize bytes, following links. A FIFO or device is
    // never opened in a way that could block.
    EOpen Open(const std::string& strPath, uint64_t nMaxSize, std::string& strError);
    uint64_t GetSize() const { return m_nSize; }
    // Reads n bytes at nOffset into lpBuffer; false with a reason when fewer could be read.
    bool ReadAt(uint64_t nOffset, void* lpBuffer, size_t n, std::string& strError) const;
    // Up to n bytes at nOffset: how many came (fewer where the file ends), or -1 with a reason.
    int64_t ReadUpTo(uint64_t nOffset, void* lpBuffer, size_t n, std::string& strError) const;

    // A whole file of at most nMaxSize bytes into strData, as Open tells what is there. A file
    // that shrinks while it is read gives what it still held.
    static EOpen ReadWhole(const std::string& strPath, uint64_t nMaxSize, std::string& strData,
                           std::string& strError);

    // std::fopen for any file name: UTF-8 names reach the system whole (Windows opens them
    // wide). Closed with std::fclose.
    static FILE* OpenStream(const std::string& strPath, const char* lpMode);

  private:
    int m_nFd = -1;
    uint64_t m_nSize = 0;
};
