#include "platform/replay/CReplayHost.h"

#include "platform/input/CKeys.h"

#include <utility>

CReplayHost::CReplayHost(CHost& host, const CKeyScript& script, uint64_t nFrames,
                         std::vector<std::string> astrBinding)
    : m_Host(host), m_aEvent(script.GetEvents()), m_nFrames(nFrames),
      m_astrBinding(std::move(astrBinding)), m_aBindingChange(script.GetBindingChanges())
{
}

bool CReplayHost::PumpEvents()
{
    if (m_bEnded)
    {
        return false;
    }
    CKeyboardState abReal{};
    CPadState padReal;
    const bool bOpen = m_Host.PumpEvents();
    m_Host.GetKeyboardState(abReal);
    m_Host.GetPadState(padReal);
    // Ended when Esc or the pad's B is let go after it went down during the replay: one held
    // since before the start (X repeats a held key into the new window as a fresh press) does
    // not end it at once.
    const bool bEscDown = abReal[CKeys::kEsc];
    const bool bBDown = padReal.abButton[CPadState::kB];
    const bool bReleased = (m_bEscSeenDown && !bEscDown) || (m_bBSeenDown && !bBDown);
    m_bEscSeenDown = m_bEscSeenDown || bEscDown;
    m_bBSeenDown = m_bBSeenDown || bBDown;
    if (!bOpen || bReleased)
    {
        m_bEnded = true;
        return false;
    }
    if (++m_nFrame > m_nFrames)
    {
        m_bEnded = true;
        return false;
    }
    // This frame's changes, as the headless host applies them.
    while (m_nNextEvent < m_aEvent.size() && m_aEvent[m_nNextEvent].nFrame <= m_nFrame)
    {
        if (!CKeyScript::Apply(m_aEvent[m_nNextEvent++], m_abKey, m_Pad))
        {
            m_bEnded = true;
            return false;
        }
    }
    if (CKeyScript::DueBindings(m_aBindingChange, m_nFrame, m_nNextChange, m_astrBinding))
    {
        ++m_nBindingsVersion;
    }
    return true;
}
