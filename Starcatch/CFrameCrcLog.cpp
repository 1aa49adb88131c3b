#include "Starcatch/CFrameCrcLog.h"

#include "platform/check/CCrc32.h"

void CFrameCrcLog::OnFrameEnd(const CApp& app, const CSceneSwitcher& /*switcher*/,
                              bool bPresented, bool /*bQuit*/)
{
    if (!bPresented)
    {
        return;
    }
    const CDIB32* lpFrame = app.m_Screen.GetSecondary();
    const size_t nPixels =
        static_cast<size_t>(lpFrame->GetWidth()) * static_cast<size_t>(lpFrame->GetHeight());
    std::fprintf(m_lpFile, "%08x\n", CCrc32::Of(lpFrame->GetPtr(), nPixels * sizeof(uint32_t)));
    std::fflush(m_lpFile); // read while the game runs
}
