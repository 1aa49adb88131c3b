/*
 * Names recordings and picks which to remove or offer, with the file name and write time as the
 * only record. NameFor builds a name and IsOurName parses the same pattern back, so a change to
 * one needs the matching change in the other. Prune and Newest both start from ListOurs, drop
 * files that do not begin like a recording, and order the rest by time. No state is held between
 * calls: the folder is read afresh each time.
 */
#include "platform/replay/CReplayShelf.h"

#include "platform/replay/CReplayFile.h"
#include "platform/store/CFile.h"
#include "platform/store/CUserFolders.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr const char* kSuffix = ".keys";

// Takes n digits (at least one where n is 0) from s at i.
bool Digits(const std::string& s, size_t& i, size_t n)
{
    size_t nTaken = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && (n == 0 || nTaken < n))
    {
        ++i;
        ++nTaken;
    }
    // With n of 0 one digit or more will do, otherwise exactly n. Even on failure i stays past the
    // digits taken, so the caller must give up or restore it.
    return n == 0 ? nTaken > 0 : nTaken == n;
}

// Steps i over lpWord if it stands there, and leaves i alone if not, so another word can be tried
// at the same place. i must not be past the end of s, or compare throws.
bool Word(const std::string& s, size_t& i, const char* lpWord)
{
    const std::string strWord = lpWord;
    if (s.compare(i, strWord.size(), strWord) != 0)
    {
        return false;
    }
    i += strWord.size();
    return true;
}
} // namespace

std::string CReplayShelf::DefaultDir()
{
    return CUserFolders::Path(CUserFolders::EFolder::kReplays);
}

bool CReplayShelf::Prepare(const std::string& strDir, std::string& strError)
{
    if (strDir.empty())
    {
        strError = "no place for recordings (" +
                   CUserFolders::Missing(CUserFolders::EFolder::kReplays) + ")";
        return false;
    }
    return CUserFolders::Make(strDir, strError);
}

std::string CReplayShelf::NameFor(const std::string& strDir, time_t nStart,
                                  const std::string& strHowFar)
{
    const std::tm tmStart = LocalTime(nStart);
    char acTime[32];
    std::strftime(acTime, sizeof acTime, "%Y-%m-%d_%H%M", &tmStart);
    const std::string strBase = std::string(acTime) + "_" + strHowFar;
    std::string strName = strBase + kSuffix;
    // The time goes down to the minute only, so two games of one minute that got equally far share
    // a base. The first keeps the plain name, the next gets "-2", then "-3".
    for (int n = 2; IsTaken(strDir + "/" + strName); ++n)
    {
        strName = strBase + "-" + std::to_string(n) + kSuffix;
    }
    return strName;
}

bool CReplayShelf::IsOurName(const std::string& strName)
{
    // YYYY-MM-DD_HHMM_ then title, ending, stageN, stageN-cleared or stageN-failed, then -K
    // where the name was taken, then .keys.
    size_t i = 0;
    if (!(Digits(strName, i, 4) && Word(strName, i, "-") && Digits(strName, i, 2) &&
          Word(strName, i, "-") && Digits(strName, i, 2) && Word(strName, i, "_") &&
          Digits(strName, i, 4) && Word(strName, i, "_")))
    {
        return false;
    }
    if (Word(strName, i, "stage"))
    {
        if (!Digits(strName, i, 0))
        {
            return false;
        }
        // The result is dropped on purpose: the outcome is optional, and when neither word matches
        // i stays behind the stage digits.
        Word(strName, i, "-cleared") || Word(strName, i, "-failed");
    }
    else if (!Word(strName, i, "title") && !Word(strName, i, "ending"))
    {
        return false;
    }
    const size_t nBefore = i;
    // A dash with no digits after it is given back, so the suffix comparison below fails on it.
    // Otherwise "title-.keys" would pass as a name of ours.
    if (Word(strName, i, "-") && !Digits(strName, i, 0))
    {
        i = nBefore;
    }
    // Compares all that is left, not just a prefix, so "title.keys.bak" is refused.
    return strName.compare(i, std::string::npos, kSuffix) == 0;
}

std::vector<std::string> CReplayShelf::Oldest(std::vector<CShelved> aFile, int nKeep,
                                              const std::string& strKept, size_t& nSpared)
{
    // Oldest first by the time written, then by name.
    std::sort(aFile.begin(), aFile.end());
    const auto itKept = std::find_if(aFile.begin(), aFile.end(),
                                     [&](const CShelved& f) { return std::get<2>(f) == strKept; });
    const size_t nKept = static_cast<size_t>(std::max(nKeep, 0));
    // The comparison comes first because the sizes are unsigned: 3 files with 5 to keep must give
    // 0, not a huge number.
    size_t nBeyond = aFile.size() > nKept ? aFile.size() - nKept : 0;
    std::vector<std::string> astrName;
    for (auto it = aFile.begin(); it != aFile.end() && nBeyond > 0; ++it)
    {
        // Sorted order makes the iterator comparison a comparison of dates. With 5 files, nKeep 3
        // and strKept second oldest, nBeyond starts at 2, one name is taken, and nSpared ends as
        // 1. If strKept is not in the list, nothing is spared.
        if (itKept != aFile.end() && it >= itKept)
        {
            break; // the game's own, and what is dated after it
        }
        astrName.push_back(std::get<2>(*it));
        --nBeyond;
    }
    nSpared = nBeyond;
    return astrName;
}

bool CReplayShelf::StartsAsRecording(const std::string& strPath)
{
    // The space belongs to the comparison, so a longer word that merely begins with kMagic does
    // not count.
    const std::string strStart = std::string(CReplayFile::kMagic) + " ";
    std::string strHead(strStart.size(), '\0'), strError;
    CFile file;
    return file.Open(strPath, CReplayFile::kMaxSize, strError) == CFile::EOpen::Opened &&
           file.ReadAt(0, strHead.data(), strHead.size(), strError) && strHead == strStart;
}

void CReplayShelf::Prune(const std::string& strDir, int nKeep, const std::string& strKept)
{
    std::vector<CShelved> aFile = ListOurs(strDir);
    // Done before Oldest counts, so that a foreign file with a fitting name is neither removed nor
    // takes up one of the nKeep places.
    std::erase_if(aFile, [&](const CShelved& f)
                  { return !StartsAsRecording(strDir + "/" + std::get<2>(f)); });
    size_t nSpared = 0, nFailed = 0;
    std::string strFailed;
    for (const std::string& strName : Oldest(std::move(aFile), nKeep, strKept, nSpared))
    {
        std::string strWhy;
        // nFailed grows only when Remove fails, and only the first failure leaves its text. The
        // loop goes on, so one stuck file does not keep the others from being removed.
        if (!Remove(strDir, strName, strWhy) && nFailed++ == 0)
        {
            strFailed = "cannot remove " + strName + ": " + strWhy;
        }
    }
    if (nSpared > 0)
    {
        std::fprintf(stderr,
                     "starcatch: %s: kept %zu more than Keep=%d: they are dated after this "
                     "game's recording (is the clock set back?)\n",
                     strDir.c_str(), nSpared, nKeep);
    }
    if (nFailed > 0)
    {
        std::fprintf(stderr, "starcatch: %s: %s%s\n", strDir.c_str(), strFailed.c_str(),
                     nFailed > 1 ? (" (and " + std::to_string(nFailed - 1) + " more)").c_str()
                                 : "");
    }
}

std::vector<std::string> CReplayShelf::Newest(const std::string& strDir, size_t nMax)
{
    std::vector<CShelved> aFile = ListOurs(strDir);
    // Sorting through reverse iterators puts the newest first; equal times fall back to the name,
    // also descending.
    std::sort(aFile.rbegin(), aFile.rend());
    std::vector<std::string> astrName;
    for (const CShelved& f : aFile)
    {
        if (astrName.size() >= nMax)
        {
            break;
        }
        // Files are opened only here, after sorting, so the reading stops once nMax recordings are
        // found. A file that fails the check does not use up a place.
        if (StartsAsRecording(strDir + "/" + std::get<2>(f)))
        {
            astrName.push_back(std::get<2>(f));
        }
    }
    return astrName;
}
