// The headless runner's key scripts on arbitrary text: a clean answer either way.
#include "host/CKeyScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize)
{
    CKeyScript script;
    std::string strError;
    const bool bOk =
        script.Parse(std::string(reinterpret_cast<const char*>(lpData), nSize), strError);
    if (!bOk && strError.rfind("line ", 0) != 0)
    {
        std::abort();
    }
    uint64_t nLast = 0;
    for (const auto& ev : script.GetEvents())
    {
        if (ev.nFrame < 1 || ev.nFrame < nLast ||
            (!ev.bClose && (ev.nScanCode <= 0 || ev.nScanCode > 255)))
        {
            std::abort();
        }
        nLast = ev.nFrame;
    }
    return 0;
}
