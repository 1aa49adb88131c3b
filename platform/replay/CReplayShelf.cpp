#include "platform/replay/CReplayShelf.h"

#include "platform/store/CFile.h"
#include "platform/store/CIniText.h"
#include "platform/store/CMessageText.h"
#include "platform/store/CSafeFile.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace
{
constexpr size_t kMaxSettingsFile = 64 * 1024;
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
    return n == 0 ? nTaken > 0 : nTaken == n;
}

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
    const char* lpData = std::getenv("XDG_DATA_HOME");
    if (lpData && lpData[0] == '/')
    {
        return std::string(lpData) + "/starcatch/replays";
    }
    const char* lpHome = std::getenv("HOME");
    if (lpHome && lpHome[0] == '/')
    {
        return std::string(lpHome) + "/.local/share/starcatch/replays";
    }
    return {};
}

bool CReplayShelf::Prepare(const std::string& strDir, std::string& strError)
{
    if (strDir.empty() || strDir.rfind('/') == std::string::npos)
    {
        strError = "no place for recordings (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    // The missing folders above ours too (~/.local/share may not be there yet), and ours and
    // the game's data folder, which must be the user's own.
    std::vector<std::string> astrDir{strDir, strDir.substr(0, strDir.rfind('/'))};
    struct stat st
    {
    };
    for (std::string s = astrDir.back(); s.rfind('/') != std::string::npos && s.rfind('/') > 0;)
    {
        s = s.substr(0, s.rfind('/'));
        if (stat(s.c_str(), &st) == 0)
        {
            break;
        }
        astrDir.push_back(s);
    }
    for (auto it = astrDir.rbegin(); it != astrDir.rend(); ++it)
    {
        if (!CSafeFile::MakeOwnDir(*it, strError))
        {
            return false;
        }
    }
    return true;
}

int CReplayShelf::ReadKeep(const std::string& strSettingsPath, std::string& strWarning)
{
    std::string strData, strError, strValue;
    if (strSettingsPath.empty() ||
        CFile::ReadWhole(strSettingsPath, kMaxSettingsFile, strData, strError) !=
            CFile::EOpen::Opened ||
        !CIniText::FindValue(CIniText::ToText(strData), "Replays", "Keep", strValue))
    {
        return kDefaultKeep;
    }
    if (strValue.empty() || strValue.size() > 6 ||
        strValue.find_first_not_of("0123456789") != std::string::npos ||
        std::atoi(strValue.c_str()) > kMaxKeep)
    {
        strWarning = strSettingsPath + ": ignored what is out of range: Keep=" +
                     CMessageText::Printable(strValue) + " (0 to " + std::to_string(kMaxKeep) +
                     " recordings)";
        return kDefaultKeep;
    }
    return std::atoi(strValue.c_str());
}

std::string CReplayShelf::NameFor(const std::string& strDir, time_t nStart,
                                  const std::string& strHowFar)
{
    struct tm tmStart
    {
    };
    localtime_r(&nStart, &tmStart);
    char acTime[32];
    std::strftime(acTime, sizeof acTime, "%Y-%m-%d_%H%M", &tmStart);
    const std::string strBase = std::string(acTime) + "_" + strHowFar;
    std::string strName = strBase + kSuffix;
    struct stat st
    {
    };
    for (int n = 2; lstat((strDir + "/" + strName).c_str(), &st) == 0; ++n)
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
        Word(strName, i, "-cleared") || Word(strName, i, "-failed");
    }
    else if (!Word(strName, i, "title") && !Word(strName, i, "ending"))
    {
        return false;
    }
    const size_t nBefore = i;
    if (Word(strName, i, "-") && !Digits(strName, i, 0))
    {
        i = nBefore;
    }
    return strName.compare(i, std::string::npos, kSuffix) == 0;
}

void CReplayShelf::Prune(const std::string& strDir, int nKeep)
{
    DIR* lpDir = opendir(strDir.c_str());
    if (!lpDir)
    {
        return;
    }
    // Oldest first by the time written, then by name.
    std::vector<std::tuple<int64_t, long, std::string>> aFile;
    while (const dirent* lpEntry = readdir(lpDir))
    {
        const std::string strName = lpEntry->d_name;
        struct stat st
        {
        };
        if (IsOurName(strName) && fstatat(dirfd(lpDir), strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == geteuid())
        {
            aFile.emplace_back(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, strName);
        }
    }
    std::sort(aFile.begin(), aFile.end());
    const size_t nKept = static_cast<size_t>(std::max(nKeep, 0));
    for (size_t i = 0; i + nKept < aFile.size(); ++i)
    {
        unlinkat(dirfd(lpDir), std::get<2>(aFile[i]).c_str(), 0);
    }
    closedir(lpDir);
}
