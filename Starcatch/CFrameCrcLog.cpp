/*
 * Hashes the pixels of each presented frame and writes the result as one line to the hook file.
 * OnFrameEnd uses the file without a test, so the object must be registered through Get, which
 * gives nullptr when no file is open.
 */
#include "Starcatch/CFrameCrcLog.h"

#include "platform/check/CCrc32.h"

CFrameCrcLog::CFrameCrcLog()
{
    m_File.Open("STARCATCH_FRAME_CRCS", &IsLog);
}

// An empty text passes too. In 18 characters, positions 8 and 17 must be line ends; upper-case
// digits fail, as %08x writes none.
bool CFrameCrcLog::IsLog(const std::string& strText)
{
    constexpr size_t kLine = 9; // eight digits and the line's end
    if (strText.size() % kLine != 0)
    {
        return false;
    }
    for (size_t i = 0; i < strText.size(); ++i)
    {
        const char c = strText[i];
        const bool bDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (i % kLine == kLine - 1 ? c != '\n' : !bDigit)
        {
            return false;
        }
    }
    return true;
}

void CFrameCrcLog::OnFrameEnd(const CApp& app, const CSceneSwitcher& /*switcher*/, bool bPresented,
                              bool /*bQuit*/)
{
    if (!bPresented)
    {
        return;
    }
    const CDIB32* lpFrame = app.m_Screen.GetSecondary();
    const size_t nPixels =
        static_cast<size_t>(lpFrame->GetWidth()) * static_cast<size_t>(lpFrame->GetHeight());
    std::fprintf(m_File.Get(), "%08x\n", CCrc32::Of(lpFrame->GetPtr(), nPixels * sizeof(uint32_t)));
    std::fflush(m_File.Get()); // read while the game runs
}
