#include "platform/replay/CReplayHost.h"

#include "platform/input/CKeys.h"

#include <utility>

CReplayHost::CReplayHost(CHost& host, const CKeyScript& script, uint64_t nFrames,
                         std::vector<std::string> astrBinding)
    : m_Host(host), m_aEvent(script.GetEvents()), m_nFrames(nFrames),
      m_astrBinding(std::move(astrBinding))
{
}

bool CReplayHost::PumpEvents()
{
    if (m_bEnded)
    {
        return false;
    }
    CKeyboardState abReal{};
    if (!m_Host.PumpEvents() || (m_Host.GetKeyboardState(abReal), abReal[CKeys::kEsc]))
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
    return true;
}
