/*
 * Turns script text into two lists, key and pad events and changes of bindings, and plays events
 * back onto a keyboard and pad state. Parse empties both lists, cuts the text with NextLine, gives
 * each line to AddLine and ends with Finish, which puts the lists in frame order. A caller that
 * feeds AddLine itself must call Finish too, because DueBindings stops at the first change later
 * than the frame it is asked for. Apply and DueBindings are static and keep no place of their own,
 * so the caller tracks how far the replay has come.
 */
#include "platform/input/CKeyScript.h"

#include "platform/CHost.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/store/CMessageText.h"

#include <algorithm>
#include <iterator>

int CKeyScript::ScanCodeOf(const std::string& strName)
{
    return CKeys::FromName(strName);
}

int CKeyScript::PadButtonOf(const std::string& strName)
{
    return CPadDevice::ButtonFromName(strName);
}

const char* CKeyScript::PadButtonName(int nButton)
{
    // NameOf also knows the stick directions, which are not buttons, so the range is tested first.
    // Anything without a name gives an empty string, never nullptr.
    const char* lpName =
        nButton >= 0 && nButton < CPadState::kButtonCount ? CPadDevice::NameOf(nButton) : nullptr;
    return lpName ? lpName : "";
}

bool CKeyScript::Apply(const CEvent& ev, CKeyboardState& abKey, CPadState& pad)
{
    // The order of the tests matters: close and pad events leave nScanCode at 0, so reaching the
    // last branch with one would write key 0.
    if (ev.bClose)
    {
        return false;
    }
    if (ev.nPadAxis >= 0)
    {
        (ev.nPadAxis == 0 ? pad.nLeftX : pad.nLeftY) = ev.nAxisValue;
    }
    else if (ev.nPadButton >= 0)
    {
        pad.abButton[static_cast<size_t>(ev.nPadButton)] = ev.bDown;
    }
    else
    {
        abKey[static_cast<size_t>(ev.nScanCode)] = ev.bDown;
    }
    return true;
}

bool CKeyScript::NextLine(std::string_view strText, size_t& nPos, std::string_view& strLine)
{
    // An empty line still returns true; only the end of the text gives false. "a\n" is one line,
    // as nPos is then 2, the size.
    if (nPos >= strText.size())
    {
        return false;
    }
    // Without a line end find gives npos, which min brings down to the size. nPos then becomes
    // size + 1, and the next call returns false.
    const size_t nEnd = std::min(strText.find('\n', nPos), strText.size());
    strLine = strText.substr(nPos, nEnd - nPos);
    nPos = nEnd + 1;
    if (!strLine.empty() && strLine.back() == '\r')
    {
        strLine.remove_suffix(1);
    }
    return true;
}

namespace
{
constexpr std::string_view kSpace = " \t\n\v\f\r";

// Up to four of the line's words; nWords says how many there were, up to five.
size_t Words(std::string_view strLine, std::string_view (&astrWord)[4])
{
    size_t nWords = 0;
    // Counting stops at five, enough to tell a line with too many words from one with exactly
    // four, however long the line is.
    for (size_t i = strLine.find_first_not_of(kSpace); i != std::string_view::npos && nWords < 5;
         i = strLine.find_first_not_of(kSpace, i))
    {
        const size_t nEnd = std::min(strLine.find_first_of(kSpace, i), strLine.size());
        if (nWords < 4)
        {
            astrWord[nWords] = strLine.substr(i, nEnd - i);
        }
        ++nWords;
        i = nEnd;
    }
    return nWords;
}

bool AllDigits(std::string_view s)
{
    // True for an empty string as well, so callers make sure there is at least one character.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StickPosition(std::string_view strValue, int16_t& nValue)
{
    const size_t nSign = !strValue.empty() && strValue[0] == '-' ? 1 : 0;
    // At most five digits after the sign, so stoi can't overflow; a lone "-" is refused here too.
    if (strValue.size() <= nSign || strValue.size() > nSign + 5 ||
        !AllDigits(strValue.substr(nSign)))
    {
        return false;
    }
    const int n = std::stoi(std::string(strValue));
    // Stored before the range is tested, so nValue counts only when the result is true: 40000
    // passes the length test but returns false.
    nValue = static_cast<int16_t>(n);
    return n >= -32768 && n <= 32767;
}
} // namespace

// Decides what a line is by its second word first and its word count after that. A refused line
// adds nothing to either list and sets strWhy.
bool CKeyScript::AddLine(std::string_view strLine, std::string& strWhy)
{
    const size_t nFirst = strLine.find_first_not_of(" \t");
    std::string_view astrWord[4];
    const size_t nWords =
        nFirst == std::string_view::npos || strLine[nFirst] == '#' ? 0 : Words(strLine, astrWord);
    if (nWords == 0)
    {
        return true; // blank (white space such as a form feed too), or a comment
    }
    const std::string strFrame(astrWord[0]);
    // Eighteen digits always fit 64 bits, so stoull can't throw.
    if (strFrame.size() > 18 || !AllDigits(strFrame))
    {
        strWhy = CMessageText::Quoted("", strFrame) + " is not a frame number";
        return false;
    }
    CEvent ev;
    ev.nFrame = std::stoull(strFrame);
    if (ev.nFrame == 0)
    {
        strWhy = "frames count from 1";
        return false;
    }
    // Tested before the word count, as the settings line after "keys" may have any number of
    // words. With one word on the line astrWord[1] is empty and matches nothing below.
    if (astrWord[1] == "keys")
    {
        // The rest after one space, verbatim, as a recording's header keeps its lines.
        const size_t nEnd = static_cast<size_t>(astrWord[1].data() - strLine.data()) + 4;
        // The words are views into strLine, so the pointer difference is an offset. In "12 keys Up
        // = W" the word starts at 3, nEnd is 7 and the rest starts at 8; in "12 keys" min holds
        // the start at 7, which gives an empty rest.
        AddBindingLine(ev.nFrame, strLine.substr(std::min(nEnd + 1, strLine.size())));
        return true;
    }
    if (nWords == 2 && astrWord[1] == "close")
    {
        ev.bClose = true;
    }
    else if (nWords == 3 && (astrWord[1] == "PadLeftX" || astrWord[1] == "PadLeftY"))
    {
        ev.nPadAxis = astrWord[1] == "PadLeftX" ? 0 : 1;
        if (!StickPosition(astrWord[2], ev.nAxisValue))
        {
            strWhy = CMessageText::Quoted("", std::string(astrWord[2])) +
                     " is not a stick position (-32768 to 32767)";
            return false;
        }
    }
    else if (nWords == 3)
    {
        const std::string strKey(astrWord[1]);
        ev.nScanCode = static_cast<int16_t>(ScanCodeOf(strKey));
        // Key names win: a pad button is looked up only when the key table has no such name, and
        // -1 otherwise sends Apply to the keyboard.
        ev.nPadButton = static_cast<int8_t>(ev.nScanCode == 0 ? PadButtonOf(strKey) : -1);
        if (ev.nScanCode == 0 && ev.nPadButton < 0)
        {
            strWhy = CMessageText::Quoted("unknown key ", strKey) +
                     " (a key of the README's list such as Esc Up Space F2 KP8 W, a pad "
                     "button such as PadUp PadA PadStart PadBack PadY, or the axes "
                     "PadLeftX PadLeftY)";
            return false;
        }
        if (astrWord[2] == "down")
        {
            ev.bDown = true;
        }
        else if (astrWord[2] != "up")
        {
            strWhy =
                CMessageText::Quoted("expected \"down\" or \"up\", not ", std::string(astrWord[2]));
            return false;
        }
    }
    else
    {
        strWhy = "expected \"FRAME KEY down\", \"FRAME KEY up\", \"FRAME AXIS VALUE\", "
                 "\"FRAME keys LINE\" or \"FRAME close\"";
        return false;
    }
    m_aEvent.push_back(ev);
    return true;
}

void CKeyScript::AddBindingLine(uint64_t nFrame, std::string_view strRest)
{
    // A frame's lines apart in the script are brought together by Finish.
    if (m_aBindingChange.empty() || m_aBindingChange.back().nFrame != nFrame)
    {
        // Added even when the rest is empty, since a change with no lines is what stands for the
        // defaults.
        m_aBindingChange.push_back(CBindingChange{nFrame, {}});
    }
    if (!strRest.empty())
    {
        m_aBindingChange.back().astrLine.emplace_back(strRest);
    }
}

void CKeyScript::Finish()
{
    // Events apply in frame order; within a frame, in the order written.
    std::stable_sort(m_aEvent.begin(), m_aEvent.end(),
                     [](const CEvent& a, const CEvent& b) { return a.nFrame < b.nFrame; });
    std::stable_sort(m_aBindingChange.begin(), m_aBindingChange.end(),
                     [](const CBindingChange& a, const CBindingChange& b)
                     { return a.nFrame < b.nFrame; });
    // Merges in place, equal frames being neighbours after the sort. With frames 3, 3, 7 the
    // second entry's lines join slot 0, the third entry moves to slot 1 and the list shrinks to 2.
    size_t nKept = 0;
    for (size_t i = 0; i < m_aBindingChange.size(); ++i)
    {
        if (nKept > 0 && m_aBindingChange[nKept - 1].nFrame == m_aBindingChange[i].nFrame)
        {
            auto& astrTo = m_aBindingChange[nKept - 1].astrLine;
            auto& astrFrom = m_aBindingChange[i].astrLine;
            astrTo.insert(astrTo.end(), std::make_move_iterator(astrFrom.begin()),
                          std::make_move_iterator(astrFrom.end()));
        }
        else if (nKept++ != i)
        {
            // nKept has already been raised by the test above, hence the - 1. The test also keeps
            // an entry from being moved onto itself.
            m_aBindingChange[nKept - 1] = std::move(m_aBindingChange[i]);
        }
    }
    m_aBindingChange.resize(nKept);
}

bool CKeyScript::DueBindings(const std::vector<CBindingChange>& aChange, uint64_t nFrame,
                             size_t& nNext, std::vector<std::string>& astrLine)
{
    bool bDue = false;
    for (; nNext < aChange.size() && aChange[nNext].nFrame <= nFrame; ++nNext)
    {
        // Replaces rather than appends, because each change is the whole set of bindings. With
        // changes at 3 and 7, nNext 0 and nFrame 8, the lines of 7 are left and nNext is 2.
        astrLine = aChange[nNext].astrLine;
        bDue = true;
    }
    return bDue;
}

bool CKeyScript::Parse(const std::string& strText, std::string& strError)
{
    m_aEvent.clear();
    m_aBindingChange.clear();
    std::string_view strLine;
    int nLine = 0;
    for (size_t nPos = 0; NextLine(strText, nPos, strLine);)
    {
        // Blank lines and comments count too, so the number in the error matches the text.
        ++nLine;
        std::string strWhy;
        if (!AddLine(strLine, strWhy))
        {
            strError = "line " + std::to_string(nLine) + ": " + strWhy;
            // Drops what earlier lines added, so a failed Parse leaves no half-read script.
            m_aEvent.clear();
            m_aBindingChange.clear();
            return false;
        }
    }
    Finish();
    return true;
}
