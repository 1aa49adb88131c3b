#pragma once

#include "platform/menu/CMenuPage.h"
#include "platform/surface/CDIB32.h"

#include <vector>

// Draws a menu page with the game's face over the dimmed still, and finds the row a tap hit.
class CMenuPainter
{
  public:
    // Rows a page has room for.
    static constexpr size_t kMaxRows = 9;

    // picture becomes still with the page over it.
    void Draw(const CDIB32& still, const CMenuPage& page, CDIB32& picture);
    // The row under (x, y) on the page last drawn, -1 for none; nSide -1 or 1 when it fell on
    // the left or right half of the value's place, 0 on the label.
    int HitTest(int x, int y, int& nSide) const;

  private:
    std::vector<CRect> m_aRow;
};
