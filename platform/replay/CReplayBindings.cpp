/*
 * Hands a replay's binding lines to the key map's first refresh.
 */
#include "platform/replay/CReplayBindings.h"

#include "platform/replay/CReplayFile.h"

void CReplayBindings::OnFirstRefresh(CKeyMap& map)
{
    CReplayFile::ApplyKeyBindings(m_astrBinding, map);
}
