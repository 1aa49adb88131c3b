/*
 * Gets a hook its output file from the path in an environment variable. It first tries to create a
 * new file, and an existing one is removed and created again after passing the checks for being
 * the hook's own.
 */
#include "platform/store/CHookFile.h"

#include "platform/store/CFile.h"
#include "platform/store/CMessageText.h"

#include <cstdlib>

bool CHookFile::Open(const char* lpVariable, IsOwnText lpIsOwn)
{
    const char* lpPath = std::getenv(lpVariable);
    if (!lpPath || !*lpPath)
    {
        return false;
    }
    const std::string strPath = lpPath;
    std::string strError;
    bool bExists = false;
    FILE* lpFile = CreateNew(strPath, bExists, strError);
    if (!lpFile && bExists)
    {
        std::string strText;
        strError = "it exists and is not a file " + std::string(lpVariable) + " wrote";
        // The order matters: Remove runs last, when the file's kind, size and text have been
        // accepted.
        if (IsPlainFileOfOurs(strPath) &&
            CFile::ReadWhole(strPath, kMaxOwnSize, strText, strError) == CFile::EOpen::Opened &&
            lpIsOwn(strText) && Remove(strPath, strError))
        {
            // Still exclusive, so a file that took the name in between is refused, not
            // overwritten.
            lpFile = CreateNew(strPath, bExists, strError);
        }
    }
    if (!lpFile)
    {
        std::fprintf(stderr, "starcatch: %s: %s is not written: %s\n", lpVariable,
                     CMessageText::Printable(strPath, 4096).c_str(), strError.c_str());
        return false;
    }
    m_lpFile.reset(lpFile);
    return true;
}
