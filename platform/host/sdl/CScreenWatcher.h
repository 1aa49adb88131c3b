#pragma once

#include "platform/host/sdl/CDisplayLayout.h"

#include <cstdint>

// Notices the usable desktop area changing under the game (a new resolution, a panel added or
// moved), asking for it at most once a second: the window system does not always say.
class CScreenWatcher
{
  public:
    static constexpr uint64_t kInterval = 1000; // ms

    // Whether it is time to look again.
    bool IsDue(uint64_t nNow) const { return !m_bSeen || nNow - m_nLast >= kInterval; }
    // The area as it is now; true when it differs from what was seen before (never the first
    // time).
    bool Update(uint64_t nNow, const CDisplayLayout::CRect& rcUsable);

  private:
    bool m_bSeen = false;
    uint64_t m_nLast = 0;
    CDisplayLayout::CRect m_rcUsable;
};
