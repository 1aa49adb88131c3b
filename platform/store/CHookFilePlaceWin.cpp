/*
 * Does the Windows side of a hook's file through wide names: exclusive creation, the check of an
 * existing file's attributes, and its removal.
 */
#include "platform/store/CHookFile.h"

#include "platform/store/CWinText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

FILE* CHookFile::CreateNew(const std::string& strPath, bool& bExists, std::string& strError)
{
    // _O_EXCL makes the call fail when the name exists. Binary mode, here and in _fdopen, keeps
    // "\n" from being written as "\r\n".
    const int fd =
        _wopen(CWinText::Wide(strPath).c_str(),
               _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    bExists = fd < 0 && errno == EEXIST;
    if (fd < 0)
    {
        strError = std::strerror(errno);
        return nullptr;
    }
    FILE* lpFile = _fdopen(fd, "wb");
    if (!lpFile)
    {
        strError = std::strerror(errno);
        // A failed _fdopen leaves the descriptor to be closed here.
        _close(fd);
    }
    return lpFile;
}

bool CHookFile::IsPlainFileOfOurs(const std::string& strPath)
{
    const DWORD nAttributes = GetFileAttributesW(CWinText::Wide(strPath).c_str());
    // Reparse points include symbolic links and junctions, so those are refused like folders and
    // read-only files.
    return nAttributes != INVALID_FILE_ATTRIBUTES &&
           (nAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                           FILE_ATTRIBUTE_READONLY)) == 0;
}

bool CHookFile::Remove(const std::string& strPath, std::string& strError)
{
    if (!DeleteFileW(CWinText::Wide(strPath).c_str()))
    {
        strError = CWinText::ErrorText(GetLastError());
        return false;
    }
    return true;
}
