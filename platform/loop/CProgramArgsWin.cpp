#include "platform/loop/CProgramArgs.h"

#include "platform/store/CWinText.h"

#include <memory>
#include <windows.h>

#include <shellapi.h>

namespace
{
struct CLocalFree
{
    void operator()(wchar_t** lp) const { LocalFree(lp); }
};
} // namespace

// The wide command line, split as the C runtime splits it; main()'s own arguments only when
// the system cannot split it.
CProgramArgs::CProgramArgs(int argc, char** argv)
{
    int n = 0;
    std::unique_ptr<wchar_t*, CLocalFree> lpWide(CommandLineToArgvW(GetCommandLineW(), &n));
    if (lpWide && n == argc)
    {
        for (int i = 0; i < n; ++i)
        {
            m_astrArg.push_back(CWinText::Utf8(lpWide.get()[i]));
        }
    }
    else
    {
        m_astrArg.assign(argv, argv + argc);
    }
    Point();
}
