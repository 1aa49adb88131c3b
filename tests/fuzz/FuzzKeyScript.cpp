// The headless runner's key scripts and the game's recordings on arbitrary text: a clean
// answer either way.
#include "platform/CHost.h"
#include "platform/input/CKeyScript.h"
#include "platform/replay/CReplayFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize)
{
    const std::string strText(reinterpret_cast<const char*>(lpData), nSize);
    CReplayFile replay;
    std::string strError;
    if (!replay.Parse(strText, strError)
            ? strError.rfind("line ", 0) != 0
            : (!replay.GetScript().GetEvents().empty() &&
               replay.GetScript().GetEvents().back().nFrame > replay.GetFrameCount()) ||
                  (!replay.GetScript().GetBindingChanges().empty() &&
                   replay.GetScript().GetBindingChanges().back().nFrame > replay.GetFrameCount()))
    {
        std::abort();
    }
    CKeyScript script;
    const bool bOk = script.Parse(strText, strError);
    if (!bOk && strError.rfind("line ", 0) != 0)
    {
        std::abort();
    }
    uint64_t nLast = 0;
    for (const auto& ev : script.GetEvents())
    {
        // Each event is one thing: the close, a key, a pad button or a stick axis.
        const bool bKey = ev.nScanCode > 0 && ev.nScanCode <= 255;
        const bool bButton = ev.nPadButton >= 0 && ev.nPadButton < CPadState::kButtonCount;
        const bool bAxis = ev.nPadAxis == 0 || ev.nPadAxis == 1;
        if (ev.nFrame < 1 || ev.nFrame < nLast || ev.bClose + bKey + bButton + bAxis != 1)
        {
            std::abort();
        }
        nLast = ev.nFrame;
    }
    // Changes of the keys: one a frame, in frame order.
    nLast = 0;
    for (const auto& change : script.GetBindingChanges())
    {
        if (change.nFrame <= nLast)
        {
            std::abort();
        }
        nLast = change.nFrame;
    }
    return 0;
}
