/*
 * Turns the player's key lines into one editable choice per action, and back again. Load lays each
 * readable line over the defaults, Bind replaces the keys of one device once Refusal has nothing
 * against it, and ToLines writes the sides marked as given, followed by the kept lines. The
 * entries of m_aChoice stand in the order of CGameActions::Get(), so an index means the same
 * action in both. Load or Restore has to fill them before Describe is called, which does not check
 * its index.
 */
#include "platform/menu/CKeyChoices.h"

#include "platform/input/CKeyBindings.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"

#include <algorithm>
#include <sstream>

namespace
{
constexpr int kLeftAlt = 0x38;
constexpr int kRightAlt = 0xB8;

// Copies up to the end mark nEnd, or the whole array when the mark is not in it. Keys end at 0 and
// pad buttons at -1, because 0 is itself a pad button's number.
std::vector<int> Defaults(const int (&anKey)[CGameAction::kMaxKeys], int nEnd)
{
    std::vector<int> an;
    for (int n : anKey)
    {
        if (n == nEnd)
        {
            break;
        }
        an.push_back(n);
    }
    return an;
}

bool Has(const std::vector<int>& an, int n)
{
    return std::find(an.begin(), an.end(), n) != an.end();
}

std::string Join(const std::vector<int>& an, bool bPad)
{
    std::string str;
    for (int n : an)
    {
        if (!str.empty())
        {
            str += ' ';
        }
        str += CKeyChoices::KeyName(bPad, n);
    }
    return str;
}
} // namespace

// Leaves both given flags false, so ToLines writes nothing for an action that has not been touched
// since.
void CKeyChoices::SetDefaults()
{
    m_aChoice.clear();
    for (const CGameAction& action : CGameActions::Get())
    {
        m_aChoice.push_back(CChoice{Defaults(action.anKey, 0), Defaults(action.anPad, -1)});
    }
}

void CKeyChoices::Load(const std::vector<std::string>& astrLine)
{
    SetDefaults();
    m_astrKept.clear();
    const auto aAction = CGameActions::Get();
    for (const std::string& strLine : astrLine)
    {
        // Each line on its own through the bindings' parser: the menu reads what they read.
        CKeyBindings one;
        std::string strWarning;
        const bool bRead = one.Parse({strLine}, strWarning);
        const std::vector<std::string> astrRead = one.ToLines();
        if (!bRead || astrRead.size() != 1)
        {
            // A refused line is kept for ToLines; one that was read but gave no action is dropped.
            if (!bRead)
            {
                m_astrKept.push_back(strLine);
            }
            continue; // a blank line or a comment
        }
        const std::string& strRead = astrRead[0];
        const size_t nEq = strRead.find('=');
        const std::string strName = strRead.substr(0, nEq);
        const auto it =
            std::find_if(aAction.begin(), aAction.end(),
                         [&](const CGameAction& a) { return CKeys::SameName(strName, a.lpName); });
        if (it == aAction.end())
        {
            m_astrKept.push_back(strLine);
            continue;
        }
        CChoice& choice = m_aChoice[static_cast<size_t>(it - aAction.begin())];
        std::vector<int> anKey, anPad;
        std::istringstream words(strRead.substr(nEq + 1));
        for (std::string strWord; words >> strWord;)
        {
            // A scan code of 0 means the word is no keyboard key, so it is looked up among the
            // pad's names instead.
            const int nScan = CKeys::FromName(strWord);
            (nScan ? anKey : anPad).push_back(nScan ? nScan : CPadDevice::FromName(strWord));
        }
        // A later line for the same action wins, as it does for the bindings.
        choice.bKeysGiven = !anKey.empty();
        choice.bPadGiven = !anPad.empty();
        const CChoice defaults{Defaults(it->anKey, 0), Defaults(it->anPad, -1)};
        // A device the line does not name goes back to its defaults, even where an earlier line
        // for this action had named it.
        choice.anKey = anKey.empty() ? defaults.anKey : anKey;
        choice.anPad = anPad.empty() ? defaults.anPad : anPad;
    }
}

const CGameAction& CKeyChoices::GetAction(size_t nAction) const
{
    return CGameActions::Get()[nAction];
}

std::string CKeyChoices::Describe(size_t nAction) const
{
    const CChoice& choice = m_aChoice[nAction];
    const std::string strKeys = Join(choice.anKey, false);
    const std::string strPad = Join(choice.anPad, true);
    if (strKeys.empty() || strPad.empty())
    {
        return strKeys + strPad;
    }
    return strKeys + " / " + strPad;
}

std::string CKeyChoices::KeyName(bool bPad, int nKey)
{
    if (bPad)
    {
        const char* lpName = CPadDevice::NameOf(nKey);
        return lpName ? lpName : "a pad key";
    }
    const CKeyInfo* lpInfo = CKeys::Find(nKey);
    return lpInfo ? lpInfo->lpName : "a key";
}

std::string CKeyChoices::Refusal(size_t nAction, bool bPad, int nKey) const
{
    const std::string strName = KeyName(bPad, nKey);
    if (!bPad && (nKey == CKeys::kF11 || nKey == kLeftAlt || nKey == kRightAlt))
    {
        return strName + " is a display key";
    }
    if ((!bPad && (nKey == CKeys::kP || nKey == CKeys::kPause)) ||
        (bPad && nKey == CPadDevice::kButtonY))
    {
        return strName + " pauses the game";
    }
    // ToLines writes keys by name, so a key without one would go out as "a key" and its code would
    // be lost.
    if (!bPad && !CKeys::Find(nKey))
    {
        return "that key has no name the settings know";
    }
    for (size_t n = 0; n < m_aChoice.size(); ++n)
    {
        const std::vector<int>& an = bPad ? m_aChoice[n].anPad : m_aChoice[n].anKey;
        // The action's own keys do not count against it, so choosing a key it already has is
        // allowed.
        if (n != nAction && Has(an, nKey))
        {
            return strName + " is " + GetAction(n).lpName + "'s already";
        }
    }
    return {};
}

bool CKeyChoices::Bind(size_t nAction, bool bPad, int nKey, std::string& strWhy)
{
    if (nAction >= m_aChoice.size())
    {
        strWhy = "no such action";
        return false;
    }
    strWhy = Refusal(nAction, bPad, nKey);
    if (!strWhy.empty())
    {
        return false;
    }
    CChoice& choice = m_aChoice[nAction];
    const CGameAction& action = GetAction(nAction);
    // A choice that is the default again is written as no choice.
    if (bPad)
    {
        choice.anPad = {nKey};
        choice.bPadGiven = choice.anPad != Defaults(action.anPad, -1);
    }
    else
    {
        choice.anKey = {nKey};
        // The lists are compared whole: where the defaults are Up and KP8, binding Up alone leaves
        // one key against two and counts as a choice.
        choice.bKeysGiven = choice.anKey != Defaults(action.anKey, 0);
    }
    return true;
}

// The kept lines go too, so ToLines returns an empty list afterwards.
void CKeyChoices::Restore()
{
    SetDefaults();
    m_astrKept.clear();
}

std::vector<std::string> CKeyChoices::ToLines() const
{
    std::vector<std::string> astrLine;
    for (size_t n = 0; n < m_aChoice.size(); ++n)
    {
        const CChoice& choice = m_aChoice[n];
        // One given side is enough for a line. The other side is then left out of it, and Load
        // fills it from the defaults when the line is read again.
        if (!choice.bKeysGiven && !choice.bPadGiven)
        {
            continue;
        }
        std::string strLine = std::string(GetAction(n).lpName) + "=";
        const std::string strKeys = choice.bKeysGiven ? Join(choice.anKey, false) : "";
        const std::string strPad = choice.bPadGiven ? Join(choice.anPad, true) : "";
        strLine += strKeys;
        if (!strKeys.empty() && !strPad.empty())
        {
            strLine += ' ';
        }
        strLine += strPad;
        astrLine.push_back(std::move(strLine));
    }
    astrLine.insert(astrLine.end(), m_astrKept.begin(), m_astrKept.end());
    return astrLine;
}
