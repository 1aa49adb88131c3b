#pragma once

#include <string>

// Reports an impossible state: a "WARNING!!" box where there is a display, and always a line
// on standard error. The program goes on afterwards.
class CWarningBox
{
  public:
    static void Show(const char* lpFile, int nLine, const std::string& strMessage);
    static int GetCount() { return s_nCount; }

  private:
    static inline int s_nCount = 0;
};

// Only the file's name goes into the program, never the path it was built at.
#define SC_WARNING(message) CWarningBox::Show(__FILE_NAME__, __LINE__, (message))
