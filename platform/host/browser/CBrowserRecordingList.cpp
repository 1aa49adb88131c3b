/*
 * Lists the recordings the page keeps and passes the player's choice back to it. List copies the
 * page's key and name lines out of JavaScript and keeps those whose names Describe can read; Play
 * and Download hand an entry's key, stored as strId, back to the page. The listing and Play's
 * failure reason are both fetched through CopyListed, so each is copied right after the call that
 * left it.
 */
#include "platform/host/browser/CBrowserRecordingList.h"

#include <emscripten.h>
#include <sstream>

// The page's glue (web/starcatch-progress.js). The newest nMax recordings as "key\tname" lines,
// kept by the page until copied (their length in bytes returned; -1 when none can be read).
EM_ASYNC_JS(int, StarcatchListRecordings, (int nMax),
            { return await Module.starcatchListRecordings(nMax); });
EM_JS(void, StarcatchCopyRecordings, (char* lpBuffer, int nSize),
      { stringToUTF8(Module.starcatchListed, lpBuffer, nSize); });
// Resolves only when the page cannot reload to play it: with the reason, copied as above.
EM_ASYNC_JS(int, StarcatchWatchRecording, (const char* lpKey),
            { return await Module.starcatchWatchRecording(UTF8ToString(lpKey)); });
EM_JS(void, StarcatchDownloadRecording, (const char* lpKey),
      { Module.starcatchDownloadRecording(UTF8ToString(lpKey)); });

namespace
{
// What the page left for us to copy.
std::string CopyListed(int nBytes)
{
    // One byte more than the text, because stringToUTF8 also writes a closing zero within the size
    // it is given; the resize below drops it.
    std::string str(static_cast<size_t>(nBytes) + 1, '\0');
    StarcatchCopyRecordings(str.data(), nBytes + 1);
    str.resize(static_cast<size_t>(nBytes));
    return str;
}

bool AllDigits(const std::string& str, size_t nAt, size_t nCount)
{
    if (str.size() < nAt + nCount)
    {
        return false;
    }
    for (size_t i = nAt; i < nAt + nCount; ++i)
    {
        if (str[i] < '0' || str[i] > '9')
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool CBrowserRecordingList::Describe(const std::string& strName, CEntry& entry)
{
    // YYYY-MM-DD_HHMM_HOWFAR.keys
    static const std::string s_strEnd = ".keys";
    const bool bDate = AllDigits(strName, 0, 4) && strName[4] == '-' &&
                       AllDigits(strName, 5, 2) && strName[7] == '-' && AllDigits(strName, 8, 2);
    // The length is tested before the rest: 16 characters of prefix and 5 of ending must leave at
    // least one between them, and the subtraction from size() relies on it.
    if (!bDate || strName.size() <= 16 + s_strEnd.size() || strName[10] != '_' ||
        !AllDigits(strName, 11, 4) || strName[15] != '_' ||
        strName.compare(strName.size() - s_strEnd.size(), s_strEnd.size(), s_strEnd) != 0)
    {
        return false;
    }
    entry.strWhen = strName.substr(0, 10) + " " + strName.substr(11, 2) + ":" + strName.substr(13, 2);
    std::string strHow = strName.substr(16, strName.size() - 16 - s_strEnd.size());
    // "stage7-cleared" -> "stage 7, cleared"; "title" and "ending" as they are.
    if (strHow.rfind("stage", 0) == 0 && AllDigits(strHow, 5, 1))
    {
        // In "stage7-cleared" the dash is at 6, so one character from 5 is the number; without a
        // dash, npos as the count takes all the rest.
        const size_t nDash = strHow.find('-');
        strHow = "stage " + strHow.substr(5, nDash == std::string::npos ? nDash : nDash - 5) +
                 (nDash == std::string::npos ? "" : ", " + strHow.substr(nDash + 1));
    }
    entry.strHowFar = strHow;
    return true;
}

std::vector<CRecordingList::CEntry> CBrowserRecordingList::List(size_t nMax)
{
    std::vector<CEntry> aEntry;
    const int nBytes = StarcatchListRecordings(static_cast<int>(nMax));
    // Zero bytes and the page's -1 both give an empty list; the caller cannot tell them apart.
    if (nBytes <= 0)
    {
        return aEntry;
    }
    std::istringstream lines(CopyListed(nBytes));
    for (std::string strLine; std::getline(lines, strLine) && aEntry.size() < nMax;)
    {
        const size_t nTab = strLine.find('\t');
        CEntry entry;
        if (nTab != std::string::npos && Describe(strLine.substr(nTab + 1), entry))
        {
            entry.strId = strLine.substr(0, nTab);
            aEntry.push_back(std::move(entry));
        }
    }
    return aEntry;
}

bool CBrowserRecordingList::Play(const CEntry& entry, std::string& strError)
{
    // Coming back from this call already means the page did not reload, hence the fixed false
    // below.
    const int nBytes = StarcatchWatchRecording(entry.strId.c_str());
    strError = nBytes > 0 ? CopyListed(nBytes) : "the recording is gone";
    return false;
}

void CBrowserRecordingList::Download(const CEntry& entry)
{
    StarcatchDownloadRecording(entry.strId.c_str());
}
