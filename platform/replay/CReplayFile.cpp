/*
 * Reads and writes a game recording as lines of text: a first line with the version, optional
 * "ini" and "keys" lines, events in frame order, and an "end" line with the frame count. Load
 * fetches the text and passes it to Parse, which checks it, gives the event lines to the key
 * script and fills the members. Header, AppendChanges, AppendBindings and EndLine make those same
 * lines for a recording being written, so a change to the format has to be made on both sides.
 */
#include "platform/replay/CReplayFile.h"

#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/store/CFile.h"
#include "platform/store/CMessageText.h"

#include <algorithm>
#include <string_view>

#ifndef STARCATCH_VERSION
// A build that is given no version calls itself "0", and Parse then accepts only recordings that
// say "0" too.
#define STARCATCH_VERSION "0"
#endif

namespace
{
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The line's first word and the rest after one space (a binding line is kept verbatim).
void Split(std::string_view strLine, std::string_view& strWord, std::string_view& strRest)
{
    // A blank line gives npos here; find_first_of then finds nothing either, and both results are
    // empty. Only one separator is dropped after the word, so further spaces stay at the front of
    // strRest.
    const size_t nFirst = strLine.find_first_not_of(" \t");
    const size_t nEnd = strLine.find_first_of(" \t", nFirst);
    strWord = nFirst == std::string_view::npos ? "" : strLine.substr(nFirst, nEnd - nFirst);
    strRest = nEnd == std::string_view::npos ? "" : strLine.substr(nEnd + 1);
}

bool IsCount(std::string_view s)
{
    // At most eighteen digits, which fit in 64 bits, so std::stoull cannot throw for a number out
    // of range.
    return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string MiB(uint64_t n)
{
    return std::to_string(n >> 20) + " MiB";
}
} // namespace

const char* CReplayFile::GameVersion()
{
    return STARCATCH_VERSION;
}

std::string CReplayFile::TooLarge(uint64_t nSize)
{
    return "the recording is " + std::to_string(nSize) + " bytes, more than a recording can be (" +
           MiB(kMaxSize) + ")";
}

bool CReplayFile::IsReplay(const std::string& strText)
{
    std::string_view strLine, strWord, strRest;
    for (size_t nPos = 0; CKeyScript::NextLine(strText, nPos, strLine);)
    {
        Split(strLine, strWord, strRest);
        if (!strWord.empty() && strWord[0] != '#')
        {
            // The first line that is neither blank nor a comment decides; the version after the
            // word is left to Parse.
            return strWord == kMagic;
        }
    }
    return false;
}

bool CReplayFile::Parse(const std::string& strText, std::string& strError)
{
    *this = CReplayFile{};
    if (strText.size() > kMaxSize)
    {
        strError = TooLarge(strText.size());
        return false;
    }
    // About one event a line, so the events' memory is had once.
    m_Script.Reserve(static_cast<size_t>(std::count(strText.begin(), strText.end(), '\n')));
    int nLine = 0, nLast = 0, nBadLine = 0;
    std::string strBad;
    bool bMagic = false, bEnd = false, bEvents = false;
    // Uses nLine as it stands at the call, so the checks after the loop first set it to the line
    // they mean. The script is emptied, so a refused file leaves no events to play, but other
    // members may keep what was read.
    auto Fail = [&](const std::string& strWhy)
    {
        strError = "line " + std::to_string(nLine) + ": " + strWhy;
        m_Script = CKeyScript{};
        return false;
    };
    std::string_view strLine, strWord, strRest;
    for (size_t nPos = 0; CKeyScript::NextLine(strText, nPos, strLine);)
    {
        ++nLine;
        Split(strLine, strWord, strRest);
        if (strWord.empty() || strWord[0] == '#')
        {
            continue;
        }
        // Blank and comment lines do not count, so a file cut short is reported at the last line
        // that says something.
        nLast = nLine;
        if (bEnd)
        {
            return Fail("nothing may follow the \"end\" line");
        }
        if (!bMagic)
        {
            if (strWord != kMagic)
            {
                return Fail("not a Starcatch recording (it must start with \"" +
                            std::string(kMagic) + " VERSION\")");
            }
            m_strVersion = strRest;
            if (m_strVersion != GameVersion())
            {
                return Fail("recorded by Starcatch " + CMessageText::Printable(m_strVersion) +
                            ", but this is Starcatch " + GameVersion() +
                            ", which replays only its own recordings");
            }
            bMagic = true;
            continue;
        }
        if (strWord == "ini" || strWord == "keys")
        {
            if (bEvents)
            {
                return Fail("the header's \"" + std::string(strWord) +
                            "\" line comes after the first frame");
            }
            if (strWord == "keys")
            {
                m_astrBinding.emplace_back(strRest);
            }
            else if (m_bHasIni)
            {
                return Fail("a second \"ini\" line");
            }
            else if (!FromBase64(std::string(strRest), m_strIni))
            {
                return Fail("the starting Starcatch.ini is not in base64");
            }
            // Kept apart from the text: an "ini" line with nothing after it decodes to an empty
            // m_strIni and still counts as present. A "keys" line leaves the flag as it was.
            m_bHasIni = m_bHasIni || strWord == "ini";
            continue;
        }
        if (strWord == "end")
        {
            if (!IsCount(strRest))
            {
                return Fail(
                    CMessageText::Quoted("expected \"end FRAMES\", not ", std::string(strLine)));
            }
            if (std::stoull(std::string(strRest)) > kMaxFrames)
            {
                return Fail(CMessageText::Quoted("", std::string(strLine)) +
                            " is longer than a game can last (24 hours, " +
                            std::to_string(kMaxFrames) + " frames)");
            }
            m_nFrames = std::stoull(std::string(strRest));
            bEnd = true;
            continue;
        }
        bEvents = true;
        // A bad event is told after what is wrong with the file as a whole.
        if (nBadLine == 0 && !m_Script.AddLine(strLine, strBad))
        {
            nBadLine = nLine;
        }
    }
    if (!bMagic)
    {
        nLine = std::max(nLine, 1);
        return Fail("not a Starcatch recording (it must start with \"" + std::string(kMagic) +
                    " VERSION\")");
    }
    if (!bEnd)
    {
        nLine = nLast;
        return Fail("the recording is cut short here: it has no \"end\" line, so the game that "
                    "made it did not finish writing it");
    }
    if (nBadLine > 0)
    {
        nLine = nBadLine;
        return Fail(strBad);
    }
    m_Script.Finish();
    std::string strPast;
    // Needs both the frame count from the "end" line and the finished script, so it is the last
    // check.
    if (PastTheEnd(strText, nLine, strPast))
    {
        return Fail(strPast);
    }
    return true;
}

bool CReplayFile::PastTheEnd(const std::string& strText, int& nLine, std::string& strWhy) const
{
    // Both lists are in frame order: their last says whether any line is past the end.
    const auto& aEvent = m_Script.GetEvents();
    const auto& aChange = m_Script.GetBindingChanges();
    // Frame m_nFrames itself still passes: with "end 100", frame 101 is the first one refused. The
    // text is read a second time only to find the line to name in the message.
    if ((aEvent.empty() || aEvent.back().nFrame <= m_nFrames) &&
        (aChange.empty() || aChange.back().nFrame <= m_nFrames))
    {
        return false;
    }
    // The frame's number as the key script reads it: after any white space, a form feed too.
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    std::string_view strLine;
    nLine = 0;
    for (size_t nPos = 0; CKeyScript::NextLine(strText, nPos, strLine);)
    {
        ++nLine;
        // A line of white space only gives npos, for which substr would throw; the line's size
        // gives an empty word instead.
        const size_t nFirst = std::min(strLine.find_first_not_of(kSpace), strLine.size());
        const std::string_view strWord =
            strLine.substr(nFirst, strLine.find_first_of(kSpace, nFirst) - nFirst);
        // "keys", "ini" and "end" are no counts, so only lines that start with a frame number are
        // compared.
        if (IsCount(strWord) && std::stoull(std::string(strWord)) > m_nFrames)
        {
            strWhy = "frame " + std::string(strWord) + " is past the recording's end (" +
                     std::to_string(m_nFrames) + " frames)";
            return true;
        }
    }
    return false;
}

std::string CReplayFile::Header(const std::string* lpIni,
                                const std::vector<std::string>& astrBinding)
{
    std::string s = std::string(kMagic) + " " + GameVersion() + "\n";
    // Null writes no line at all, which Parse tells apart from an empty text by m_bHasIni.
    if (lpIni)
    {
        s += "ini " + Base64(*lpIni) + "\n";
    }
    for (const std::string& strLine : astrBinding)
    {
        s += "keys " + strLine + "\n";
    }
    return s;
}

void CReplayFile::AppendChanges(uint64_t nFrame, const CKeyboardState& abBefore,
                                const CKeyboardState& abNow, const CPadState& padBefore,
                                const CPadState& padNow, std::string& strOut)
{
    if (abBefore == abNow && padBefore.abButton == padNow.abButton &&
        padBefore.nLeftX == padNow.nLeftX && padBefore.nLeftY == padNow.nLeftY)
    {
        return; // most frames: nothing to write
    }
    // The lines tell changes, not whole states, so the before states must be what the lines
    // written so far add up to; otherwise the replay would hold other keys than the game did.
    const std::string strFrame = std::to_string(nFrame);
    for (size_t i = 0; i < abNow.size(); ++i)
    {
        if (abBefore[i] != abNow[i])
        {
            // Hosts report only the table's keys.
            if (const CKeyInfo* lpKey = CKeys::Find(static_cast<int>(i)))
            {
                strOut += strFrame + " " + lpKey->lpName + (abNow[i] ? " down\n" : " up\n");
            }
        }
    }
    for (int i = 0; i < CPadState::kButtonCount; ++i)
    {
        const auto n = static_cast<size_t>(i);
        if (padBefore.abButton[n] != padNow.abButton[n])
        {
            strOut += strFrame + " " + CKeyScript::PadButtonName(i) +
                      (padNow.abButton[n] ? " down\n" : " up\n");
        }
    }
    if (padBefore.nLeftX != padNow.nLeftX)
    {
        // The stick's position itself, not the distance it moved: going from 0 to -5 at frame 120
        // gives "120 PadLeftX -5".
        strOut += strFrame + " PadLeftX " + std::to_string(padNow.nLeftX) + "\n";
    }
    if (padBefore.nLeftY != padNow.nLeftY)
    {
        strOut += strFrame + " PadLeftY " + std::to_string(padNow.nLeftY) + "\n";
    }
}

void CReplayFile::AppendBindings(uint64_t nFrame, const std::vector<std::string>& astrLine,
                                 std::string& strOut)
{
    const std::string strFrame = std::to_string(nFrame) + " keys";
    // An empty list still needs a line, or the change would be missing from the recording.
    if (astrLine.empty())
    {
        strOut += strFrame + "\n"; // the defaults
    }
    for (const std::string& strLine : astrLine)
    {
        strOut += strFrame + " " + strLine + "\n";
    }
}

std::string CReplayFile::EndLine(uint64_t nFrames)
{
    return "end " + std::to_string(nFrames) + "\n";
}

std::string CReplayFile::Base64(const std::string& strData)
{
    std::string s;
    // Each started group of three bytes gives four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    s.reserve((strData.size() + 2) / 3 * 4);
    for (size_t i = 0; i < strData.size(); i += 3)
    {
        const size_t nLeft = strData.size() - i;
        // Three bytes fill 24 bits, which are cut into four sixes from the top. The cast to
        // unsigned char keeps a negative char from setting the bits above its own. The one byte
        // "M" is 77: its upper six bits are 19, T, its lower two make 16, Q, and the result is
        // "TQ==".
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(strData[i])) << 16;
        if (nLeft > 1)
        {
            n |= static_cast<uint32_t>(static_cast<unsigned char>(strData[i + 1])) << 8;
        }
        if (nLeft > 2)
        {
            n |= static_cast<unsigned char>(strData[i + 2]);
        }
        s += kBase64[(n >> 18) & 63];
        s += kBase64[(n >> 12) & 63];
        s += nLeft > 1 ? kBase64[(n >> 6) & 63] : '=';
        s += nLeft > 2 ? kBase64[n & 63] : '=';
    }
    return s;
}

bool CReplayFile::FromBase64(const std::string& strText, std::string& strData)
{
    // When the answer is false, strData may still hold the bytes decoded up to the bad group.
    strData.clear();
    if (strText.size() % 4 != 0)
    {
        return false;
    }
    for (size_t i = 0; i < strText.size(); i += 4)
    {
        uint32_t n = 0;
        int nPad = 0;
        for (size_t j = 0; j < 4; ++j)
        {
            const char c = strText[i + j];
            const char* lp = c ? std::char_traits<char>::find(kBase64, 64, c) : nullptr;
            // Padding only at the very end, at most two.
            if (c == '=' && i + 4 == strText.size() && j >= 2 && (j == 3 || strText[i + 3] == '='))
            {
                ++nPad;
                // The zero bits keep the digits before the padding in their places within the 24.
                n <<= 6;
                continue;
            }
            if (!lp || nPad)
            {
                return false;
            }
            n = (n << 6) | static_cast<uint32_t>(lp - kBase64);
        }
        // Each padding character takes away one byte: "TQ==" has two and gives only the first, 77.
        strData += static_cast<char>((n >> 16) & 255);
        if (nPad < 2)
        {
            strData += static_cast<char>((n >> 8) & 255);
        }
        if (nPad < 1)
        {
            strData += static_cast<char>(n & 255);
        }
    }
    return true;
}

bool CReplayFile::Load(const std::string& strPath, std::string& strError)
{
    std::string strText, strWhy;
    if (CFile::ReadWhole(strPath, kMaxSize, strText, strWhy) != CFile::EOpen::Opened)
    {
        // An empty strWhy is taken to mean that the file is not there.
        strError = "cannot read " + strPath + ": " + (strWhy.empty() ? "no such file" : strWhy);
        return false;
    }
    if (!Parse(strText, strWhy))
    {
        strError = strPath + ": " + strWhy;
        return false;
    }
    return true;
}
