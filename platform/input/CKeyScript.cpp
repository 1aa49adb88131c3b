#include "platform/input/CKeyScript.h"

#include "platform/CHost.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/store/CMessageText.h"

#include <algorithm>
#include <sstream>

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
    const char* lpName =
        nButton >= 0 && nButton < CPadState::kButtonCount ? CPadDevice::NameOf(nButton) : nullptr;
    return lpName ? lpName : "";
}

bool CKeyScript::Apply(const CEvent& ev, CKeyboardState& abKey, CPadState& pad)
{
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

bool CKeyScript::Parse(const std::string& strText, std::string& strError)
{
    m_aEvent.clear();
    std::istringstream in(strText);
    std::string strLine;
    int nLine = 0;
    auto Fail = [&](const std::string& strWhy)
    {
        strError = "line " + std::to_string(nLine) + ": " + strWhy;
        m_aEvent.clear();
        return false;
    };
    while (std::getline(in, strLine))
    {
        ++nLine;
        if (!strLine.empty() && strLine.back() == '\r')
        {
            strLine.pop_back();
        }
        size_t nFirst = strLine.find_first_not_of(" \t");
        if (nFirst == std::string::npos || strLine[nFirst] == '#')
        {
            continue;
        }
        std::istringstream words(strLine);
        std::vector<std::string> astrWord;
        for (std::string w; words >> w;)
        {
            astrWord.push_back(w);
        }
        if (astrWord.empty())
        {
            continue; // only white space such as a form feed: a blank line
        }
        const std::string& strFrame = astrWord[0];
        if (strFrame.size() > 18 || !std::all_of(strFrame.begin(), strFrame.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; }))
        {
            return Fail(CMessageText::Quoted("", strFrame) + " is not a frame number");
        }
        CEvent ev;
        ev.nFrame = std::stoull(strFrame);
        if (ev.nFrame == 0)
        {
            return Fail("frames count from 1");
        }
        if (astrWord.size() == 2 && astrWord[1] == "close")
        {
            ev.bClose = true;
        }
        else if (astrWord.size() == 3 && (astrWord[1] == "PadLeftX" || astrWord[1] == "PadLeftY"))
        {
            ev.nPadAxis = astrWord[1] == "PadLeftX" ? 0 : 1;
            const std::string& strValue = astrWord[2];
            const size_t nDigits = strValue[0] == '-' ? 1 : 0;
            if (strValue.size() <= nDigits || strValue.size() > nDigits + 5 ||
                !std::all_of(strValue.begin() + static_cast<long>(nDigits), strValue.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
            {
                return Fail(CMessageText::Quoted("", strValue) +
                            " is not a stick position (-32768 to 32767)");
            }
            ev.nAxisValue = std::stoi(strValue);
            if (ev.nAxisValue < -32768 || ev.nAxisValue > 32767)
            {
                return Fail(CMessageText::Quoted("", strValue) +
                            " is not a stick position (-32768 to 32767)");
            }
        }
        else if (astrWord.size() == 3)
        {
            ev.nScanCode = ScanCodeOf(astrWord[1]);
            ev.nPadButton = ev.nScanCode == 0 ? PadButtonOf(astrWord[1]) : -1;
            if (ev.nScanCode == 0 && ev.nPadButton < 0)
            {
                return Fail(CMessageText::Quoted("unknown key ", astrWord[1]) +
                            " (a key of the README's list such as Esc Up Space F2 KP8 W, a pad "
                            "button such as PadUp PadA PadStart PadBack PadY, or the axes "
                            "PadLeftX PadLeftY)");
            }
            if (astrWord[2] == "down")
            {
                ev.bDown = true;
            }
            else if (astrWord[2] != "up")
            {
                return Fail(CMessageText::Quoted("expected \"down\" or \"up\", not ", astrWord[2]));
            }
        }
        else
        {
            return Fail("expected \"FRAME KEY down\", \"FRAME KEY up\", \"FRAME AXIS VALUE\" or "
                        "\"FRAME close\"");
        }
        m_aEvent.push_back(ev);
    }
    // Events apply in frame order; within a frame, in the order written.
    std::stable_sort(m_aEvent.begin(), m_aEvent.end(),
                     [](const CEvent& a, const CEvent& b) { return a.nFrame < b.nFrame; });
    return true;
}
