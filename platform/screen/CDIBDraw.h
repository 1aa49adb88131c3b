#pragma once

#include "platform/screen/CFrameLog.h"
#include "platform/surface/CDIB32.h"

#include <vector>

class CScreenLayer;

// The screen: a 640 x 480 back surface that every scene draws on, the text layers drawn over
// it when the frame is presented, and the log of the back surface's calls that tells the host
// which rectangles changed since the frame it showed last.
class CDIBDraw
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    CDIBDraw();
    CDIBDraw(const CDIBDraw&) = delete;
    CDIBDraw& operator=(const CDIBDraw&) = delete;
    ~CDIBDraw();

    // Windowed only; 0 for a size or depth keeps 640 x 480 x 32. Makes this the screen that
    // text layers register with.
    int SetDisplayMode(bool bFullScreen, int nWidth, int nHeight, int nDepth);

    CDIB32* GetSecondary() { return &m_Secondary; }
    const CDIB32* GetSecondary() const { return &m_Secondary; }

    void Clear(uint32_t dwColor = 0, const CRect* lpRect = nullptr)
    {
        m_Secondary.Clear(dwColor, lpRect);
    }
    int Blt(const CDIB32* lpSrc, int x, int y, const CRect* lpSrcRect = nullptr,
            const CSize* lpDstSize = nullptr, const CRect* lpClip = nullptr)
    {
        return m_Secondary.Blt(lpSrc, x, y, lpSrcRect, lpDstSize, lpClip);
    }

    // Draws the enabled layers (when bLayers) over the back surface, then hands it to the host.
    void Present(const CRect* lpRect = nullptr, bool bLayers = true);

    void AddLayer(CScreenLayer* lpLayer);
    void RemoveLayer(CScreenLayer* lpLayer);
    const std::vector<CScreenLayer*>& GetLayers() const { return m_aLayer; }

    // The screen set up by SetDisplayMode; text layers find it here.
    static CDIBDraw* GetActive() { return s_lpActive; }

  private:
    CDIB32 m_Secondary;
    CFrameLog m_Log{m_Secondary};
    std::vector<CScreenLayer*> m_aLayer;
    static inline CDIBDraw* s_lpActive = nullptr;
};
