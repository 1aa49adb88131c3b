#include "web/CPageRecordings.h"

#include "platform/replay/CShelfRecordings.h"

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
    std::string str(static_cast<size_t>(nBytes) + 1, '\0');
    StarcatchCopyRecordings(str.data(), nBytes + 1);
    str.resize(static_cast<size_t>(nBytes));
    return str;
}
} // namespace

std::vector<CRecordingList::CEntry> CPageRecordings::List(size_t nMax)
{
    std::vector<CEntry> aEntry;
    const int nBytes = StarcatchListRecordings(static_cast<int>(nMax));
    if (nBytes <= 0)
    {
        return aEntry;
    }
    std::istringstream lines(CopyListed(nBytes));
    for (std::string strLine; std::getline(lines, strLine) && aEntry.size() < nMax;)
    {
        const size_t nTab = strLine.find('\t');
        CEntry entry;
        if (nTab != std::string::npos &&
            CShelfRecordings::Describe(strLine.substr(nTab + 1), entry))
        {
            entry.strId = strLine.substr(0, nTab);
            aEntry.push_back(std::move(entry));
        }
    }
    return aEntry;
}

bool CPageRecordings::Play(const CEntry& entry, std::string& strError)
{
    const int nBytes = StarcatchWatchRecording(entry.strId.c_str());
    strError = nBytes > 0 ? CopyListed(nBytes) : "the recording is gone";
    return false;
}

void CPageRecordings::Download(const CEntry& entry)
{
    StarcatchDownloadRecording(entry.strId.c_str());
}
