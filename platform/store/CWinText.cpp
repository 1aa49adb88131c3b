/*
 * Carries text between the kit's UTF-8 and the wide strings of Windows. Both converters call the
 * system twice, first for the length and then to fill a string of that size, and ErrorText passes
 * the system's message through Utf8.
 */
#include "platform/store/CWinText.h"

#include <windows.h>

std::wstring CWinText::Wide(const std::string& strUtf8)
{
    // The system call treats a length of 0 as an error, so empty text is answered here.
    if (strUtf8.empty())
    {
        return {};
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), static_cast<int>(strUtf8.size()),
                                      nullptr, 0);
    std::wstring str(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), static_cast<int>(strUtf8.size()), str.data(),
                        n);
    return str;
}

std::string CWinText::Utf8(const std::wstring& strWide)
{
    if (strWide.empty())
    {
        return {};
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, strWide.data(), static_cast<int>(strWide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string str(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, strWide.data(), static_cast<int>(strWide.size()), str.data(), n,
                        nullptr, nullptr);
    return str;
}

std::string CWinText::ErrorText(unsigned long nError)
{
    wchar_t* lpText = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, nError, 0, reinterpret_cast<wchar_t*>(&lpText), 0, nullptr);
    std::wstring str = n && lpText ? std::wstring(lpText, n) : std::wstring();
    // The system allocated this buffer, so it is freed here, after the copy; a null pointer does
    // no harm.
    LocalFree(lpText);
    // System messages commonly end in a full stop and a line break, which would spoil a line they
    // are put into.
    while (!str.empty() &&
           (str.back() == L'\n' || str.back() == L'\r' || str.back() == L'.' || str.back() == L' '))
    {
        str.pop_back();
    }
    return str.empty() ? "error " + std::to_string(nError) : Utf8(str);
}

std::string CWinText::DirOf(const std::string& strPath)
{
    const size_t n = strPath.find_last_of("/\\");
    // A separator at the very start is kept, so "/a" gives "/" and not an empty name, while "C:\x"
    // gives "C:".
    return n == std::string::npos ? std::string(".") : strPath.substr(0, n == 0 ? 1 : n);
}
