/*
 * Holds its own copy of the font, so later changes to the caller's font do not reach it, and
 * bounds computed at construction stay right.
 */
#include "CTextItem.h"

CTextItem::CTextItem(const CFont& font, int x, int y, bool bAvoidBlack)
    : m_Font(font), m_nX(x), m_nY(y), m_bAvoidBlack(bAvoidBlack),
      m_rcBounds(font.GetInkBounds(x, y))
{
}

bool CTextItem::SameAs(const CDrawItem& other) const
{
    // An item of another type gives nullptr and so differs.
    const auto* lpOther = dynamic_cast<const CTextItem*>(&other);
    return lpOther && lpOther->m_nX == m_nX && lpOther->m_nY == m_nY &&
           lpOther->m_bAvoidBlack == m_bAvoidBlack && lpOther->m_Font == m_Font;
}

void CTextItem::Draw(CDIB32& dst, const CRect* lpClip) const
{
    m_Font.DrawClipped(dst, m_nX, m_nY, m_bAvoidBlack, lpClip);
}
