// The picture loader on arbitrary bytes: no crash, no huge allocation, a reason on refusal.
#include "platform/surface/CBmpDecoder.h"
#include "platform/surface/CDIB32.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize)
{
    CDIB32 s;
    if (s.LoadFromMemory(lpData, nSize) == 0)
    {
        if (s.GetWidth() <= 0 || s.GetHeight() <= 0 ||
            int64_t{s.GetWidth()} * s.GetHeight() > CBmpDecoder::kMaxPixels ||
            s.GetColorKey() != s.GetPixel(0, 0))
        {
            std::abort();
        }
    }
    else if (s.GetLastError().empty() || s.GetWidth() != 0)
    {
        std::abort();
    }
    return 0;
}
