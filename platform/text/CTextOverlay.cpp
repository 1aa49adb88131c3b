/*
 * The layer adds and removes itself, so a screen it registered with must outlive it; without one
 * it does nothing.
 */
#include "platform/text/CTextOverlay.h"

#include "platform/screen/CDIBDraw.h"

CTextOverlay::CTextOverlay(CDIBDraw* lpScreen)
    : m_lpScreen(lpScreen ? lpScreen : CDIBDraw::GetActive())
{
    if (m_lpScreen)
    {
        m_lpScreen->AddLayer(this);
    }
}

CTextOverlay::~CTextOverlay()
{
    if (m_lpScreen)
    {
        m_lpScreen->RemoveLayer(this);
    }
}

void CTextOverlay::OnPresent(CDIB32& frame)
{
    m_Font.Draw(frame, m_nX, m_nY);
}
