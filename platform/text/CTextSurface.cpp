/*
 * A changed font shows only after UpdateText, which measures, recreates the surface and then
 * draws.
 */
#include "platform/text/CTextSurface.h"

CTextSurface::CTextSurface()
{
    CreateSurface(1, 1);
    SetColorKey(0);
}

int CTextSurface::UpdateText()
{
    int w = 0, h = 0;
    m_Font.GetSize(w, h);
    if (CreateSurface(w > 0 ? w : 1, h > 0 ? h : 1) != 0)
    {
        return 1;
    }
    SetColorKey(0);
    m_Font.Draw(*this, 0, 0, true);
    return 0;
}
