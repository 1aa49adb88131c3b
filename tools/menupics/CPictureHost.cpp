/*
 * Plays one key press to the menu, down and then up, refreshing the key map before each menu
 * update.
 */
#include "tools/menupics/CPictureHost.h"

#include "platform/input/CKeyMap.h"
#include "platform/loop/CPauseMenu.h"

void CPictureHost::Press(CKeyMap& keys, CPauseMenu& menu, int nScan)
{
    for (const bool bDown : {true, false})
    {
        m_abKey[static_cast<size_t>(nScan)] = bDown;
        keys.Refresh();
        menu.Update(*keys.GetDevice(0), *keys.GetDevice(1));
    }
}
