#pragma once

#include <cstddef>
#include <string>

// Text from a file or the command line as a message shows it.
class CMessageText
{
  public:
    // Control bytes (a NUL would end the message) written as \xNN, and a long text cut after
    // nMax bytes with how long it was: one line that is always read whole.
    static std::string Printable(const std::string& strText, size_t nMax = 60);
    // The same in double quotes, after lpBefore. Built by appending: GCC 12 misreads a short
    // literal put before a temporary string as an overlapping copy (-Wrestrict).
    static std::string Quoted(const char* lpBefore, const std::string& strText);
};
