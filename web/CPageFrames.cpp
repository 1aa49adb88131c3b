#include "web/CPageFrames.h"

#include <emscripten.h>

// The page defines it (web/starcatch-page.js); a test may wrap it.
EM_JS(void, StarcatchFrameEnd, (int bPresented), { Module.starcatchFrameEnd(bPresented); });

void CPageFrames::OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                             bool bQuit)
{
    StarcatchFrameEnd(bPresented ? 1 : 0);
    if (m_lpNext)
    {
        m_lpNext->OnFrameEnd(app, switcher, bPresented, bQuit);
    }
}
