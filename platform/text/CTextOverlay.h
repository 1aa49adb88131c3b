#pragma once

#include "platform/screen/CScreenLayer.h"
#include "platform/text/CFont.h"

class CDIBDraw;

// A text layer: from construction to destruction the screen draws its text at (x, y) over
// every frame it presents.
class CTextOverlay : public CScreenLayer
{
  public:
    // Registers with the running screen (or lpScreen when given).
    explicit CTextOverlay(CDIBDraw* lpScreen = nullptr);
    ~CTextOverlay() override;

    CFont* GetFont() { return &m_Font; }
    void SetPos(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    bool IsEnabled() const override { return true; }
    void OnPresent(CDIB32& frame) override;
    std::string GetLayerText() const override { return m_Font.GetText(); }
    int GetLayerX() const override { return m_nX; }
    int GetLayerY() const override { return m_nY; }

  private:
    CDIBDraw* m_lpScreen;
    CFont m_Font;
    int m_nX = 0;
    int m_nY = 0;
};
