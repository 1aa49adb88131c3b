#pragma once

#include <string>

// Windows' side of text: paths are UTF-8 inside the kit and wide at each system call, and a
// system error is told in words.
class CWinText
{
  public:
    static std::wstring Wide(const std::string& strUtf8);
    static std::string Utf8(const std::wstring& strWide);
    // The system's message for an error code (GetLastError's), on one line.
    static std::string ErrorText(unsigned long nError);
    // The folder part of a path, either separator counted ("." when there is none).
    static std::string DirOf(const std::string& strPath);
};
