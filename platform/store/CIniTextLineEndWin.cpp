#include "platform/store/CIniText.h"

// Windows' editors (Notepad before Windows 10 among them) and the game's first files: CR LF.
const char* CIniText::NewLineEnd()
{
    return "\r\n";
}
