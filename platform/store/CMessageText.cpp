#include "platform/store/CMessageText.h"

#include <cstdio>

std::string CMessageText::Printable(const std::string& strText, size_t nMax)
{
    std::string s;
    for (size_t i = 0; i < strText.size() && i < nMax; ++i)
    {
        const auto c = static_cast<unsigned char>(strText[i]);
        if (c < 0x20 || c == 0x7F)
        {
            char acBuf[8];
            std::snprintf(acBuf, sizeof acBuf, "\\x%02X", c);
            s += acBuf;
        }
        else
        {
            s += static_cast<char>(c);
        }
    }
    if (strText.size() > nMax)
    {
        s += "... (";
        s += std::to_string(strText.size());
        s += " bytes)";
    }
    return s;
}

std::string CMessageText::Quoted(const char* lpBefore, const std::string& strText)
{
    std::string s = lpBefore;
    s += '"';
    s += Printable(strText);
    s += '"';
    return s;
}
