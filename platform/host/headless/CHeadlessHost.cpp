/*
 * Runs the game from a script, one frame for each PumpEvents: it applies the key events and
 * binding changes due by that frame, and returns false once the script closes or the frame limit
 * is passed. Present then marks the frame as shown and may copy its pixels.
 */
#include "platform/host/headless/CHeadlessHost.h"

#include "platform/surface/CDIB32.h"

CHeadlessHost::CHeadlessHost(const CKeyScript& script, uint64_t nMaxFrames)
    : m_aEvent(script.GetEvents()), m_nMaxFrames(nMaxFrames),
      m_aBindingChange(script.GetBindingChanges())
{
}

bool CHeadlessHost::OpenWindow(const WindowOptions& /*options*/)
{
    return true;
}

bool CHeadlessHost::PumpEvents()
{
    if (m_bClosed)
    {
        return false;
    }
    ++m_nFrame;
    // With nMaxFrames at 3, calls 1 to 3 can run a frame and the fourth closes the host.
    if (m_nFrame > m_nMaxFrames)
    {
        m_bClosed = true;
        return false;
    }
    // This frame's key changes, seen by its Refresh; a close is seen here, before the frame.
    while (m_nNextEvent < m_aEvent.size() && m_aEvent[m_nNextEvent].nFrame <= m_nFrame)
    {
        // A close does not end the loop: the frame's remaining events are still applied.
        if (!CKeyScript::Apply(m_aEvent[m_nNextEvent++], m_abKey, m_Pad))
        {
            m_bClosed = true;
        }
    }
    if (CKeyScript::DueBindings(m_aBindingChange, m_nFrame, m_nNextChange, m_astrBinding))
    {
        ++m_nBindingsVersion;
    }
    return !m_bClosed;
}

void CHeadlessHost::Present(const CDIB32& frame)
{
    m_nPresentedFrame = m_nFrame;
    if (!m_bKeepFrames)
    {
        return;
    }
    m_adwFrame.assign(frame.GetPtr(), frame.GetPtr() + static_cast<size_t>(frame.GetWidth()) *
                                                           static_cast<size_t>(frame.GetHeight()));
    m_nPresentedFrame = m_nFrame;
}

void CHeadlessHost::ShowMessage(const std::string& /*strTitle*/, const std::string& /*strText*/)
{
    // Standard error already has it.
}
