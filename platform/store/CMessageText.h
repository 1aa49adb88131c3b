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
    // Text of any length for the terminal: its lines kept, every other control byte as \xNN,
    // so that nothing read from outside can move the cursor or change the colours.
    static std::string ForTerminal(const std::string& strText);
    // The same for a message box: also bytes that are not UTF-8 as \xNN, lines wrapped at
    // word boundaries to kBoxColumns characters, and at most kBoxLines lines, the last saying
    // that the rest was cut (a box as wide or as tall as the text would leave the screen).
    static constexpr size_t kBoxColumns = 72;
    static constexpr size_t kBoxLines = 16;
    static std::string ForBox(const std::string& strText);
};
