#pragma once

#include <string>

class CDIB32;

// Writes a surface as an uncompressed 24-bit bottom-up BMP.
class CBmpWriter
{
  public:
    static bool Write(const std::string& strPath, const CDIB32& surface);
};
