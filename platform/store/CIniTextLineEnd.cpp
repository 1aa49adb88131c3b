/*
 * Supplies a bare LF as the line end for text.
 */
#include "platform/store/CIniText.h"

const char* CIniText::NewLineEnd()
{
    return "\n";
}
