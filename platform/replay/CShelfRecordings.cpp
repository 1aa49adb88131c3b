/*
 * Turns the shelf's file names into entries for display and plays a chosen one in a child process.
 * List takes names from CReplayShelf::Newest and has Describe cut each into date and progress; the
 * name itself becomes the entry's id, from which Play later builds the path. Play blocks its
 * caller, switching between short waits for the child and the window's events.
 */
#include "platform/replay/CShelfRecordings.h"

#include "platform/CHost.h"
#include "platform/replay/CChildProgram.h"
#include "platform/replay/CReplayShelf.h"

#include <utility>

namespace
{
// How long one look at the child waits before the window's events are handled again.
constexpr uint32_t kChildWaitMs = 20;
constexpr size_t kDateLength = 15; // "YYYY-MM-DD_HHMM"
} // namespace

// The host is kept by reference and used in Play, so it must outlive this object.
CShelfRecordings::CShelfRecordings(CHost& host, std::string strDir, std::string strProgram)
    : m_Host(host), m_strDir(std::move(strDir)), m_strProgram(std::move(strProgram))
{
}

bool CShelfRecordings::Describe(const std::string& strName, CEntry& entry)
{
    // The fixed offsets below rely on this check: the date fills 0 to 9, the hour 11 and 12, the
    // minute 13 and 14.
    if (!CReplayShelf::IsOurName(strName))
    {
        return false;
    }
    entry.strId = strName;
    entry.strWhen =
        strName.substr(0, 10) + " " + strName.substr(11, 2) + ":" + strName.substr(13, 2);
    // What follows the date: title, ending, or stageN with -cleared or -failed, then -K where
    // the name was taken, then .keys.
    std::string strRest = strName.substr(kDateLength + 1);
    strRest.erase(strRest.rfind(".keys"));
    // rfind from position 0 is a test for a prefix; 5 is the length of "stage", where the digits
    // start.
    const size_t nStage = strRest.rfind("stage", 0) == 0 ? 5 : std::string::npos;
    if (nStage == std::string::npos)
    {
        entry.strHowFar = strRest.rfind("title", 0) == 0 ? "title" : "ending";
        return true;
    }
    const size_t nDigitsEnd = strRest.find_first_not_of("0123456789", nStage);
    entry.strHowFar = "stage " + strRest.substr(nStage, nDigitsEnd - nStage);
    // For plain "stage7" no character follows the digits, and substr at npos would throw. For
    // "stage7-2" the rest is "-2", which matches no outcome, so the entry reads "stage 7".
    const std::string strAfter = nDigitsEnd == std::string::npos ? "" : strRest.substr(nDigitsEnd);
    if (strAfter.rfind("-cleared", 0) == 0)
    {
        entry.strHowFar += ", cleared";
    }
    else if (strAfter.rfind("-failed", 0) == 0)
    {
        entry.strHowFar += ", failed";
    }
    return true;
}

std::vector<CRecordingList::CEntry> CShelfRecordings::List(size_t nMax)
{
    std::vector<CEntry> aEntry;
    for (const std::string& strName : CReplayShelf::Newest(m_strDir, nMax))
    {
        CEntry entry;
        if (Describe(strName, entry))
        {
            aEntry.push_back(entry);
        }
    }
    return aEntry;
}

bool CShelfRecordings::Play(const CEntry& entry, std::string& strError)
{
    // Only a name of the folder's own: never a path that leads elsewhere.
    if (!CReplayShelf::IsOurName(entry.strId) || m_strDir.empty())
    {
        strError = "not a recording of the replays folder: " + entry.strId;
        return false;
    }
    if (m_strProgram.empty())
    {
        strError = "the game's own program file cannot be found";
        return false;
    }
    CChildProgram child;
    if (!child.Start(m_strProgram, {"--replay", m_strDir + "/" + entry.strId}, strError))
    {
        return false;
    }
    int nCode = 0;
    while (!child.Wait(kChildWaitMs, nCode))
    {
        // False here means the window is closing. The child is stopped and the call still
        // succeeds, since a close is no playback error.
        if (!m_Host.WaitEvents())
        {
            child.Stop();
            return true;
        }
    }
    if (nCode != 0)
    {
        strError = "the replay of " + entry.strId + " ended with " + std::to_string(nCode);
        return false;
    }
    return true;
}
