/*
 * Turns lines of text into key bindings for the game's actions, puts them into a key map and
 * writes them out as lines again. Parse fills the list of bindings, sorted by the action's place
 * in the game's table; Apply and ToLines only read it. Each binding points into that table, so the
 * table must be set before Parse and stay where it is as long as the bindings are used.
 */
#include "platform/input/CKeyBindings.h"

#include "platform/input/CGameAction.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/store/CMessageText.h"

#include <algorithm>

namespace
{
// How many left-out lines a warning names.
constexpr size_t kNamedLeftOut = 8;

// These are places in the key map's device list, so they must match the order in which CKeyMap's
// constructor adds its devices.
constexpr int kKeyboard = 0;
constexpr int kPad = 1;

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
    {
        return {};
    }
    // A character that is not blank exists by now, so the second search cannot fail: "  Up " has b
    // = 2 and its last letter at 3, which gives length 2.
    return s.substr(b, s.find_last_not_of(" \t") + 1 - b);
}

std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> astr;
    size_t i = 0;
    while (i < s.size())
    {
        const size_t b = s.find_first_not_of(" \t,", i);
        if (b == std::string::npos)
        {
            break;
        }
        // The last word has no separator after it; the search then gives npos, which min turns
        // into the end of the string. Runs of separators are skipped, so no word is empty.
        const size_t e = std::min(s.find_first_of(" \t,", b), s.size());
        astr.push_back(s.substr(b, e - b));
        i = e;
    }
    return astr;
}

// Maps nKey of the device to the action, in place of every default key of that device.
void Replace(CKeyMap& keys, int nVKey, int nDevice, const std::vector<int>& anKey)
{
    // No keys named for this device means its defaults stay, so a line with only pad buttons
    // leaves the keyboard as it was.
    if (anKey.empty())
    {
        return;
    }
    CKeyDevice* lpDevice = keys.GetDevice(nDevice);
    keys.UnmapDevice(nVKey, lpDevice);
    for (int nKey : anKey)
    {
        keys.MapKey(nVKey, lpDevice, nKey);
        // Without this, a key such as P bound to an action would play it and pause at once.
        keys.UnmapKey(CKeys::kVKeyPause, lpDevice, nKey);
    }
}
} // namespace

bool CKeyBindings::Parse(const std::vector<std::string>& astrLine, std::string& strWarning)
{
    m_aBinding.clear();
    const std::span<const CGameAction> aAction = CGameActions::Get();
    std::string strLeftOut;
    size_t nLeftOut = 0;
    // The first few are named; the rest only counted, so the warning stays one short line.
    const auto LeaveOut = [&](const std::string& strWhy)
    {
        // The count goes up for unnamed lines too; the "more lines" figure below is worked out
        // from it.
        if (nLeftOut++ < kNamedLeftOut)
        {
            strLeftOut += (strLeftOut.empty() ? "" : ", ") + strWhy;
        }
    };
    for (const std::string& strRaw : astrLine)
    {
        const std::string strLine = Trim(strRaw);
        if (strLine.empty() || strLine[0] == ';' || strLine[0] == '#')
        {
            continue;
        }
        const size_t nEq = strLine.find('=');
        // Without a '=' the position is npos, so the whole line is taken as the action's name and
        // the list of keys comes out empty, which is reported below.
        const std::string strAction = Trim(strLine.substr(0, nEq));
        const auto itAction = std::find_if(aAction.begin(), aAction.end(),
                                           [&](const CGameAction& a)
                                           { return CKeys::SameName(strAction, a.lpName); });
        if (itAction == aAction.end())
        {
            LeaveOut(CMessageText::Quoted("", strAction) + " (not an action)");
            continue;
        }
        CBinding binding;
        binding.nAction = itAction - aAction.begin();
        binding.lpAction = &*itAction;
        std::string strBad;
        const std::vector<std::string> astrName =
            Words(nEq == std::string::npos ? std::string() : strLine.substr(nEq + 1));
        for (const std::string& strName : astrName)
        {
            const int nScan = CKeys::FromName(strName);
            // The pad's names are tried only when the keyboard's table gives 0, so a name known to
            // both means the keyboard key.
            const int nPad = nScan ? -1 : CPadDevice::FromName(strName);
            if (nScan == CKeys::kF11)
            {
                strBad = CMessageText::Quoted("", strName) + " is a display key";
            }
            else if (nScan)
            {
                binding.anKey.push_back(nScan);
            }
            else if (nPad >= 0)
            {
                binding.anPad.push_back(nPad);
            }
            else
            {
                // One bad name spoils the whole line, and a later one overwrites the reason: of
                // two unknown names the warning tells only the second.
                strBad = CMessageText::Quoted("no key ", strName);
            }
        }
        if (astrName.empty())
        {
            strBad = "no key named";
        }
        if (!strBad.empty())
        {
            LeaveOut(std::string(itAction->lpName) + " (" + strBad + ")");
            continue;
        }
        // A later line for the same action wins, as a second thought does.
        std::erase_if(m_aBinding, [&](const CBinding& b) { return b.nAction == binding.nAction; });
        // Lines are not merged: "Up = W" followed by "Up = PadUp" leaves just the pad button, and
        // the keyboard goes back to its defaults for that action.
        m_aBinding.push_back(std::move(binding));
    }
    std::sort(m_aBinding.begin(), m_aBinding.end(),
              [](const CBinding& a, const CBinding& b) { return a.nAction < b.nAction; });
    if (strLeftOut.empty())
    {
        return true;
    }
    if (nLeftOut > kNamedLeftOut)
    {
        // With ten lines left out, eight are named and this adds " and 2 more lines".
        strLeftOut += " and " + std::to_string(nLeftOut - kNamedLeftOut) + " more lines";
    }
    strWarning = "left out " + strLeftOut + ", which keep their default keys";
    return false;
}

void CKeyBindings::Apply(CKeyMap& keys) const
{
    // Earlier bindings are not undone here, nor are keys given back to Pause: the map has to hold
    // its defaults when this starts.
    for (const CBinding& binding : m_aBinding)
    {
        const int nVKey = binding.lpAction->nVKey;
        Replace(keys, nVKey, kKeyboard, binding.anKey);
        Replace(keys, nVKey, kPad, binding.anPad);
    }
}

std::vector<std::string> CKeyBindings::ToLines() const
{
    std::vector<std::string> astrLine;
    for (const CBinding& binding : m_aBinding)
    {
        std::string strLine = std::string(binding.lpAction->lpName) + "=";
        const char* lpSpace = "";
        for (int nScan : binding.anKey)
        {
            strLine += lpSpace;
            // The result is used unchecked, so anKey may hold only codes the key table lists;
            // Parse takes them from CKeys::FromName.
            strLine += CKeys::Find(nScan)->lpName;
            lpSpace = " ";
        }
        // Keyboard keys come first whatever the order they were read in: "Up = PadUp W" is written
        // as "Up=W PadUp". The order within each device is kept.
        for (int nPad : binding.anPad)
        {
            strLine += lpSpace;
            strLine += CPadDevice::NameOf(nPad);
            lpSpace = " ";
        }
        astrLine.push_back(std::move(strLine));
    }
    return astrLine;
}
