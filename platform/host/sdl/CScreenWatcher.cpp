/*
 * Keeps the last usable area to compare the next with.
 */
#include "platform/host/sdl/CScreenWatcher.h"

bool CScreenWatcher::Update(uint64_t nNow, const CDisplayLayout::CRect& rcUsable)
{
    // Must come before m_rcUsable is overwritten below.
    const bool bChanged = m_bSeen && !(rcUsable == m_rcUsable);
    m_bSeen = true;
    m_nLast = nNow;
    m_rcUsable = rcUsable;
    return bChanged;
}
