#pragma once

#include "../CDrawItem.h"
#include "CFont.h"

// A text as a retained surface keeps it: the font's text and look, where, and how black is
// drawn. Two are the same when all of that is.
class CTextItem : public CDrawItem
{
  public:
    CTextItem(const CFont& font, int x, int y, bool bAvoidBlack);

    CRect GetBounds() const override { return m_rcBounds; }
    bool SameAs(const CDrawItem& other) const override;
    void Draw(CDIB32& dst, const CRect* lpClip) const override;

  private:
    CFont m_Font;
    int m_nX;
    int m_nY;
    bool m_bAvoidBlack;
    CRect m_rcBounds;
};
