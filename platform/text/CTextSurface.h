#pragma once

#include "platform/surface/CDIB32.h"
#include "platform/text/CFont.h"

// A surface holding one rendered text; black is its colour key, so a blit shows only the
// glyphs and their shadow.
class CTextSurface : public CDIB32
{
  public:
    CTextSurface();

    CFont* GetFont() { return &m_Font; }
    // Makes the surface exactly GetSize large (1 x 1 when a side is 0), black, and draws the
    // text at (0, 0). Returns 0, or 1 when the surface cannot be made.
    int UpdateText();

  private:
    CFont m_Font;
};
