#include "platform/screen/CDIBDraw.h"

#include "platform/CHost.h"
#include "platform/screen/CScreenLayer.h"
#include "platform/surface/CDIB32.h"

#include <algorithm>

CDIBDraw::CDIBDraw()
{
    m_Secondary.CreateSurface(kWidth, kHeight);
    // Scenes redraw the whole screen every frame, mostly as it was: the log finds what
    // changed, and only that is shown.
    m_Secondary.SetLog(&m_Log);
}

CDIBDraw::~CDIBDraw()
{
    m_Secondary.SetLog(nullptr);
    if (m_Secondary.UsesOutsideMemory())
    {
        m_Secondary.UseMemory(nullptr);
        if (CHost* lpHost = CHost::GetCurrent())
        {
            lpHost->SetFrameMemoryUser(nullptr);
        }
    }
    if (s_lpActive == this)
    {
        s_lpActive = nullptr;
    }
}

int CDIBDraw::SetDisplayMode(bool bFullScreen, int nWidth, int nHeight, int nDepth)
{
    if (bFullScreen || (nWidth != 0 && nWidth != kWidth) || (nHeight != 0 && nHeight != kHeight) ||
        (nDepth != 0 && nDepth != 32))
    {
        return 1; // the screen is a 640 x 480 window, nothing else
    }
    s_lpActive = this;
    return 0;
}

void CDIBDraw::Present(const CRect* /*lpRect*/, bool bLayers)
{
    if (bLayers)
    {
        for (CScreenLayer* lpLayer : m_aLayer)
        {
            if (lpLayer->IsEnabled())
            {
                lpLayer->OnPresent(m_Secondary);
            }
        }
    }
    if (CHost* lpHost = CHost::GetCurrent())
    {
        lpHost->Present(m_Secondary);
        m_Log.Shown();
        // The next frames are drawn where the host shows them from, when it can: no copy.
        uint32_t* lpMemory = lpHost->GetFrameMemory(kWidth, kHeight);
        m_Secondary.UseMemory(lpMemory);
        lpHost->SetFrameMemoryUser(lpMemory ? &m_Secondary : nullptr);
    }
}

void CDIBDraw::AddLayer(CScreenLayer* lpLayer)
{
    if (std::find(m_aLayer.begin(), m_aLayer.end(), lpLayer) == m_aLayer.end())
    {
        m_aLayer.push_back(lpLayer);
    }
}

void CDIBDraw::RemoveLayer(CScreenLayer* lpLayer)
{
    std::erase(m_aLayer, lpLayer);
}
