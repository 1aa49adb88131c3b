/*
 * Moves the registered surface's pixels back, then forgets that surface.
 */
#include "platform/CHost.h"

#include "platform/surface/CDIB32.h"

void CHost::ReleaseFrameMemory()
{
    if (m_lpFrameUser)
    {
        m_lpFrameUser->UseMemory(nullptr);
        m_lpFrameUser = nullptr;
    }
}
