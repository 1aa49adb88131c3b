/*
 * Counts each warning, prints its text to standard error, then shows the same text through the
 * current host when there is one.
 */
#include "platform/loop/CWarningBox.h"

#include "platform/CHost.h"

#include <cstdio>
#include <cstring>

void CWarningBox::Show(const char* lpFile, int nLine, const std::string& strMessage)
{
    ++s_nCount;
    const char* lpSlash = std::strrchr(lpFile, '/');
    std::string strFile = lpSlash ? lpSlash + 1 : lpFile;
    std::string strText = strFile + "ファイルの" + std::to_string(nLine) + "行\n" + strMessage;
    std::fprintf(stderr, "WARNING!! %s\n", strText.c_str());
    if (CHost* lpHost = CHost::GetCurrent())
    {
        lpHost->ShowMessage("WARNING!!", strText);
    }
}
