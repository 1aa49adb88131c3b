#include "web/CPageFrames.h"

#include <emscripten.h>

EM_JS(void, StarcatchFrameEnd, (int bPresented), {
    if (Module.starcatchFrameEnd)
        Module.starcatchFrameEnd(bPresented != = 0);
});

void CPageFrames::OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                             bool bQuit)
{
    StarcatchFrameEnd(bPresented ? 1 : 0);
    if (m_lpNext)
    {
        m_lpNext->OnFrameEnd(app, switcher, bPresented, bQuit);
    }
}
