#include "platform/store/CProfile.h"

#include "platform/store/CFileLocator.h"
#include "platform/store/CUtf16.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
struct CLine
{
    size_t nBegin; // offset of the line's first byte
    size_t nEnd;   // offset just past its text (before the line end)
    size_t nNext;  // offset of the next line
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s, size_t b, size_t e)
{
    while (b < e && IsBlank(s[b]))
    {
        ++b;
    }
    while (e > b && IsBlank(s[e - 1]))
    {
        --e;
    }
    return s.substr(b, e - b);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
        {
            ca = static_cast<char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z')
        {
            cb = static_cast<char>(cb - 'A' + 'a');
        }
        if (ca != cb)
        {
            return false;
        }
    }
    return true;
}

size_t SkipBom(const std::string& s)
{
    return s.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

std::vector<CLine> SplitLines(const std::string& s)
{
    std::vector<CLine> aLine;
    size_t i = SkipBom(s);
    while (i < s.size())
    {
        size_t b = i;
        while (i < s.size() && s[i] != '\r' && s[i] != '\n')
        {
            ++i;
        }
        size_t e = i;
        if (i < s.size() && s[i] == '\r')
        {
            ++i;
        }
        if (i < s.size() && s[i] == '\n')
        {
            ++i;
        }
        aLine.push_back(CLine{b, e, i});
    }
    return aLine;
}

// Section header "[name]": returns true with the trimmed name.
bool ParseSection(const std::string& s, const CLine& line, std::string& strName)
{
    size_t b = line.nBegin;
    while (b < line.nEnd && IsBlank(s[b]))
    {
        ++b;
    }
    if (b >= line.nEnd || s[b] != '[')
    {
        return false;
    }
    size_t nClose = s.find(']', b + 1);
    if (nClose == std::string::npos || nClose >= line.nEnd)
    {
        return false;
    }
    strName = Trim(s, b + 1, nClose);
    return true;
}

// Key line "name = value" (a line without '=' is a key with an empty value).
void ParseKey(const std::string& s, const CLine& line, std::string& strKey, std::string& strValue)
{
    size_t nEq = s.find('=', line.nBegin);
    if (nEq == std::string::npos || nEq >= line.nEnd)
    {
        strKey = Trim(s, line.nBegin, line.nEnd);
        strValue.clear();
        return;
    }
    strKey = Trim(s, line.nBegin, nEq);
    strValue = Trim(s, nEq + 1, line.nEnd);
}

// Finds the first matching section, and in it the first matching key. nSectionLine is the
// header's index or -1; nKeyLine the key's index or -1; nLastInSection the last non-blank
// line of the section.
struct CLocation
{
    long nSectionLine = -1;
    long nKeyLine = -1;
    long nLastInSection = -1;
    std::string strValue;
};

CLocation Locate(const std::string& s, const std::vector<CLine>& aLine,
                 const std::string& strSection, const std::string& strKey)
{
    CLocation loc;
    bool bInSection = false;
    for (size_t i = 0; i < aLine.size(); ++i)
    {
        std::string strName;
        if (ParseSection(s, aLine[i], strName))
        {
            if (bInSection)
            {
                break; // the first matching section ends here
            }
            if (EqualNoCase(strName, strSection))
            {
                bInSection = true;
                loc.nSectionLine = static_cast<long>(i);
                loc.nLastInSection = static_cast<long>(i);
            }
            continue;
        }
        if (!bInSection)
        {
            continue;
        }
        std::string strK, strV;
        ParseKey(s, aLine[i], strK, strV);
        if (strK.empty() && strV.empty())
        {
            continue; // blank line
        }
        loc.nLastInSection = static_cast<long>(i);
        if (loc.nKeyLine < 0 && EqualNoCase(strK, strKey))
        {
            loc.nKeyLine = static_cast<long>(i);
            loc.strValue = strV;
        }
    }
    return loc;
}

std::string LineEnd(const std::string& s)
{
    size_t n = s.find_first_of("\r\n");
    if (n == std::string::npos)
    {
        return "\n";
    }
    if (s[n] == '\r')
    {
        return (n + 1 < s.size() && s[n + 1] == '\n') ? "\r\n" : "\r";
    }
    return "\n";
}

std::string StripQuotes(const std::string& v)
{
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
    {
        return v.substr(1, v.size() - 2);
    }
    return v;
}
} // namespace

int CProfile::ParseInt(const std::string& strText)
{
    size_t i = 0;
    while (i < strText.size() && (IsBlank(strText[i]) || strText[i] == '\n' || strText[i] == '\r' ||
                                  strText[i] == '\v' || strText[i] == '\f'))
    {
        ++i;
    }
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == '+' || strText[i] == '-'))
    {
        bNegative = strText[i] == '-';
        ++i;
    }
    uint32_t nValue = 0;
    while (i < strText.size() && strText[i] >= '0' && strText[i] <= '9')
    {
        nValue = nValue * 10u + static_cast<uint32_t>(strText[i] - '0');
        ++i;
    }
    if (bNegative)
    {
        nValue = 0u - nValue;
    }
    return static_cast<int>(nValue); // modular since C++20
}

bool CProfile::FindValue(const std::string& strContent, const std::string& strSection,
                         const std::string& strKey, std::string& strValue)
{
    auto aLine = SplitLines(strContent);
    CLocation loc = Locate(strContent, aLine, strSection, strKey);
    if (loc.nKeyLine < 0)
    {
        return false;
    }
    strValue = StripQuotes(loc.strValue);
    return true;
}

std::string CProfile::SetValue(const std::string& strContent, const std::string& strSection,
                               const std::string& strKey, const std::string& strValue)
{
    auto aLine = SplitLines(strContent);
    CLocation loc = Locate(strContent, aLine, strSection, strKey);
    const std::string strEol = LineEnd(strContent);
    if (loc.nKeyLine >= 0)
    {
        const CLine& line = aLine[static_cast<size_t>(loc.nKeyLine)];
        std::string strK, strV;
        ParseKey(strContent, line, strK, strV);
        return strContent.substr(0, line.nBegin) + strK + "=" + strValue +
               strContent.substr(line.nEnd);
    }
    if (loc.nSectionLine >= 0)
    {
        const CLine& line = aLine[static_cast<size_t>(loc.nLastInSection)];
        std::string strInsert = strKey + "=" + strValue;
        if (line.nNext == line.nEnd)
        {
            // The section's last line has no line end (end of file).
            return strContent.substr(0, line.nEnd) + strEol + strInsert + strEol;
        }
        return strContent.substr(0, line.nNext) + strInsert + strEol +
               strContent.substr(line.nNext);
    }
    std::string strOut = strContent;
    if (!strOut.empty() && strOut.back() != '\n' && strOut.back() != '\r' &&
        strOut.size() > SkipBom(strOut))
    {
        strOut += strEol;
    }
    strOut += "[" + strSection + "]" + strEol + strKey + "=" + strValue + strEol;
    return strOut;
}

namespace
{
// The file's text as UTF-8, with what it takes to write it back in its own encoding.
struct CDecoded
{
    CUtf16::EOrder eOrder = CUtf16::EOrder::None;
    std::string strTail;
    std::string strText;
};

CDecoded Decode(const std::string& strRaw)
{
    CDecoded d;
    d.eOrder = CUtf16::Detect(strRaw);
    d.strText =
        d.eOrder == CUtf16::EOrder::None ? strRaw : CUtf16::ToUtf8(strRaw, d.eOrder, d.strTail);
    return d;
}

std::string Encode(const CDecoded& d, const std::string& strText)
{
    return d.eOrder == CUtf16::EOrder::None ? strText
                                            : CUtf16::FromUtf8(strText, d.eOrder, d.strTail);
}

std::string Apply(const std::string& strOld, const std::string& strSection,
                  const CProfile::CKeyValues& aKeyValue)
{
    const CDecoded decoded = Decode(strOld);
    std::string strText = decoded.strText;
    for (const auto& [strKey, strValue] : aKeyValue)
    {
        strText = CProfile::SetValue(strText, strSection, strKey, strValue);
    }
    return Encode(decoded, strText);
}

bool WriteAllAt(int fd, const std::string& strData, size_t nFrom)
{
    size_t nDone = nFrom;
    while (nDone < strData.size())
    {
        ssize_t n =
            pwrite(fd, strData.data() + nDone, strData.size() - nDone, static_cast<off_t>(nDone));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            if (n == 0)
            {
                errno = ENOSPC;
            }
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
}

std::string Reason(const std::string& strWhat)
{
    return strWhat + ": " + std::strerror(errno);
}

std::string TooLarge(uint64_t nSize)
{
    return "it is larger than a progress file can be (" + std::to_string(nSize) +
           " bytes; at most " + std::to_string(CProfile::kMaxFileSize >> 20) +
           " MiB are read), so it is left as it is";
}

// Our own temporary files left by a copy killed mid-write: ".NAME.XXXXXX", owned by this user,
// older than a minute and locked by nobody (a writer holds a lock on its file while it works).
void RemoveStaleTemporaries(const std::string& strDir, const std::string& strName)
{
    DIR* lpDir = opendir(strDir.c_str());
    if (!lpDir)
    {
        return;
    }
    const std::string strPrefix = "." + strName + ".";
    const time_t nNow = time(nullptr);
    while (const dirent* lpEntry = readdir(lpDir))
    {
        const std::string strEntry = lpEntry->d_name;
        if (strEntry.size() != strPrefix.size() + 6 ||
            strEntry.compare(0, strPrefix.size(), strPrefix) != 0)
        {
            continue;
        }
        int fd =
            openat(dirfd(lpDir), strEntry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
        {
            continue;
        }
        struct stat st
        {
        };
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            nNow - st.st_mtime > 60 && flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            unlinkat(dirfd(lpDir), strEntry.c_str(), 0);
        }
        close(fd);
    }
    closedir(lpDir);
}

// An in-place writer holds the file's own lock for the whole read, change and write, and a
// reader holds it shared, so each sees the file whole. A holder that never lets go (a stopped
// program) must not stop the game: after a bounded wait (nTries of 5 ms) the read goes on
// without the lock, and the write gives up.
constexpr int kWriterTries = 200;
constexpr int kReaderTries = 20;

bool LockFile(int fd, int nOperation, int nTries)
{
    for (int nTry = 0; nTry < nTries; ++nTry)
    {
        if (flock(fd, nOperation | LOCK_NB) == 0)
        {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
        {
            return false;
        }
        usleep(5000);
    }
    return false;
}

bool ReadFd(int fd, std::string& strData, std::string& strWhy)
{
    struct stat st
    {
    };
    if (fstat(fd, &st) != 0)
    {
        strWhy = Reason("cannot look at it");
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > CProfile::kMaxFileSize)
    {
        strWhy = TooLarge(static_cast<uint64_t>(st.st_size));
        return false;
    }
    strData.assign(static_cast<size_t>(st.st_size), '\0');
    size_t nDone = 0;
    while (nDone < strData.size())
    {
        ssize_t n =
            pread(fd, strData.data() + nDone, strData.size() - nDone, static_cast<off_t>(nDone));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            strWhy = Reason("cannot read it");
            return false;
        }
        if (n == 0)
        {
            break;
        }
        nDone += static_cast<size_t>(n);
    }
    strData.resize(nDone);
    return true;
}

// The way the Windows service writes, over the old bytes and then cut to length, which keeps
// the file's inode, links, owner and mode; a crash in the middle can still leave it damaged.
// The new length is reserved before any old byte is touched: on a full disk the old file stays
// as it was.
CProfile::EWrite WriteInPlace(const std::string& strTarget, const std::string& strSection,
                              const CProfile::CKeyValues& aKeyValue, std::string& strWhy)
{
    int fd = open(strTarget.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        strWhy = Reason("cannot open it for writing");
        return CProfile::EWrite::Failed;
    }
    CProfile::EWrite e = CProfile::EWrite::Failed;
    std::string strOld;
    if (!LockFile(fd, LOCK_EX, kWriterTries))
    {
        strWhy = "another program holds it locked";
    }
    else if (ReadFd(fd, strOld, strWhy))
    {
        const std::string strNew = Apply(strOld, strSection, aKeyValue);
        const off_t nOld = static_cast<off_t>(strOld.size());
        const off_t nNew = static_cast<off_t>(strNew.size());
        int nError = 0;
        if (strNew == strOld)
        {
            e = CProfile::EWrite::Unchanged;
        }
        else if (nNew > nOld && (nError = posix_fallocate(fd, nOld, nNew - nOld)) != 0)
        {
            // Nothing of the old file was touched; what the reservation added goes again.
            if (ftruncate(fd, nOld) != 0)
            {
            }
            errno = nError;
            strWhy = Reason("no room to write it");
        }
        else if (!WriteAllAt(fd, strNew, 0) || ftruncate(fd, nNew) != 0 || fsync(fd) != 0)
        {
            strWhy = Reason("cannot write it");
        }
        else
        {
            e = CProfile::EWrite::InPlace;
        }
    }
    if (close(fd) != 0 && e == CProfile::EWrite::InPlace)
    {
        strWhy = Reason("cannot write it");
        e = CProfile::EWrite::Failed;
    }
    return e;
}

std::string DirOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

enum class EResolve
{
    Found,
    Missing,
    Refused,
    Failed,
};

// Where a read or write of strPath goes, by one rule for both: a symbolic link is followed only
// when it is the user's own, as the kernel's protected_symlinks rule does in shared
// directories; a file with other hard links only when it and the directory that names it are
// the user's own, since anyone who may write that directory may have linked any file there
// (with protected_hardlinks off even one they cannot write). st is the target's stat.
EResolve Resolve(const std::string& strPath, std::string& strTarget, struct stat& st,
                 std::string& strWhy)
{
    strTarget = strPath;
    if (lstat(strPath.c_str(), &st) != 0)
    {
        if (errno == ENOENT)
        {
            return EResolve::Missing;
        }
        strWhy = Reason("cannot look at it");
        return EResolve::Failed;
    }
    if (S_ISLNK(st.st_mode))
    {
        if (st.st_uid != geteuid())
        {
            strWhy = "a symbolic link owned by another user; it is not followed";
            return EResolve::Refused;
        }
        char* lpReal = realpath(strPath.c_str(), nullptr);
        if (!lpReal)
        {
            strWhy = Reason("a symbolic link that leads nowhere");
            return EResolve::Failed;
        }
        strTarget = lpReal;
        std::free(lpReal);
        if (stat(strTarget.c_str(), &st) != 0)
        {
            strWhy = Reason(strTarget);
            return EResolve::Failed;
        }
    }
    if (!S_ISREG(st.st_mode))
    {
        strWhy = "not a regular file";
        return EResolve::Failed;
    }
    if (st.st_nlink > 1)
    {
        struct stat stDir
        {
        };
        if (st.st_uid != geteuid() || stat(DirOf(strTarget).c_str(), &stDir) != 0 ||
            stDir.st_uid != geteuid())
        {
            strWhy = "a file with other hard links that is not the user's own, or not in the "
                     "user's own directory; it is left alone";
            return EResolve::Refused;
        }
    }
    return EResolve::Found;
}
} // namespace

namespace
{
// The last file read, what stat said of it then, and the values looked up in it. The title
// reads the store twice a frame; a stat that shows the same file unchanged (device, inode,
// size, modification time to the nanosecond) stands for a read, and anything else another
// program did is read anew. A file read anew with the same bytes keeps its looked-up values,
// so a large file is parsed once per change, not once per read.
struct CReadCache
{
    std::string strPath;
    dev_t nDev = 0;
    ino_t nIno = 0;
    off_t nSize = -1;
    timespec tmModified{};
    std::string strData;
    struct CLookup
    {
        std::string strSection, strKey;
        bool bFound;
        std::string strValue;
    };
    std::vector<CLookup> aLookup;
};

CReadCache& Cache()
{
    static CReadCache s_cache;
    return s_cache;
}

bool SameFile(const CReadCache& cache, const std::string& strPath, const struct stat& st)
{
    // File times tick with the kernel's coarse clock, a few milliseconds: a file changed that
    // recently could change again under the same time and size, so it is read anew (git
    // treats its "racily clean" entries the same way).
    timespec tmNow{};
    clock_gettime(CLOCK_REALTIME, &tmNow);
    if (tmNow.tv_sec - st.st_mtim.tv_sec < 2)
    {
        return false;
    }
    return cache.nSize >= 0 && cache.strPath == strPath && cache.nDev == st.st_dev &&
           cache.nIno == st.st_ino && cache.nSize == st.st_size &&
           cache.tmModified.tv_sec == st.st_mtim.tv_sec &&
           cache.tmModified.tv_nsec == st.st_mtim.tv_nsec;
}

// st: the stat of the path the caller has just taken (the target of a followed link).
bool ReadCached(const std::string& strPath, const struct stat& st, std::string& strError)
{
    CReadCache& cache = Cache();
    if (SameFile(cache, strPath, st))
    {
        return true;
    }
    cache.nSize = -1;
    if (static_cast<uint64_t>(st.st_size) > CProfile::kMaxFileSize)
    {
        strError = TooLarge(static_cast<uint64_t>(st.st_size));
        return false;
    }
    CFileLocator::CountRead();
    std::string strData;
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
    {
        strError = Reason("cannot open it");
        return false;
    }
    // Without the lock after a bounded wait: a reader never stops the game.
    LockFile(fd, LOCK_SH, kReaderTries);
    const bool bRead = ReadFd(fd, strData, strError);
    close(fd);
    if (!bRead)
    {
        return false;
    }
    if (strData != cache.strData)
    {
        cache.strData = std::move(strData);
        cache.aLookup.clear();
    }
    // Kept with the stat taken before the read: a change in between shows at the next stat.
    cache.strPath = strPath;
    cache.nDev = st.st_dev;
    cache.nIno = st.st_ino;
    cache.nSize = st.st_size;
    cache.tmModified = st.st_mtim;
    return true;
}
} // namespace

int CProfile::GetInt(const std::string& strSection, const std::string& strKey, int nDefault,
                     const std::string& strPath)
{
    std::string strTarget, strWhy;
    struct stat st
    {
    };
    if (strPath.empty() || Resolve(strPath, strTarget, st, strWhy) != EResolve::Found ||
        !ReadCached(strTarget, st, strWhy))
    {
        return nDefault;
    }
    CReadCache& cache = Cache();
    auto it = std::find_if(cache.aLookup.begin(), cache.aLookup.end(),
                           [&](const auto& l)
                           { return l.strSection == strSection && l.strKey == strKey; });
    if (it == cache.aLookup.end())
    {
        ++s_nParses;
        CReadCache::CLookup lookup{strSection, strKey, false, {}};
        lookup.bFound =
            FindValue(Decode(cache.strData).strText, strSection, strKey, lookup.strValue);
        cache.aLookup.push_back(std::move(lookup));
        it = cache.aLookup.end() - 1;
    }
    if (!it->bFound || it->strValue.empty())
    {
        return nDefault;
    }
    return ParseInt(it->strValue);
}

bool CProfile::WriteString(const std::string& strSection, const std::string& strKey,
                           const std::string& strValue, const std::string& strPath)
{
    std::string strWhy;
    const EWrite e = Write(strSection, strKey, strValue, strPath, strWhy);
    return e != EWrite::Refused && e != EWrite::Failed;
}

CProfile::EWrite CProfile::Write(const std::string& strSection, const std::string& strKey,
                                 const std::string& strValue, const std::string& strPath,
                                 std::string& strWhy)
{
    return Write(strSection, {{strKey, strValue}}, strPath, strWhy);
}

CProfile::EWrite CProfile::Write(const std::string& strSection, const CKeyValues& aKeyValue,
                                 const std::string& strPath, std::string& strWhy)
{
    if (strPath.empty())
    {
        strWhy = "no path (the current directory cannot be read)";
        return EWrite::Failed;
    }
    std::string strTarget;
    struct stat st
    {
    };
    bool bExists = false;
    switch (Resolve(strPath, strTarget, st, strWhy))
    {
    case EResolve::Refused:
        return EWrite::Refused;
    case EResolve::Failed:
        return EWrite::Failed;
    case EResolve::Missing:
        break;
    case EResolve::Found:
        // Read-only means the write bits, for root too, who may write anything.
        if ((st.st_mode & 0222) == 0 || access(strTarget.c_str(), W_OK) != 0)
        {
            strWhy = "the file is read-only";
            return EWrite::Refused;
        }
        bExists = true;
        break;
    }
    // A file with other names keeps them all only when it is written where it is.
    if (bExists && st.st_nlink > 1)
    {
        return WriteInPlace(strTarget, strSection, aKeyValue, strWhy);
    }

    std::string strError;
    if (bExists && !ReadCached(strTarget, st, strError))
    {
        strWhy = "cannot read it (" + strError + ")"; // never replace what could not be read
        return EWrite::Failed;
    }
    const std::string strOld = bExists ? Cache().strData : std::string{};
    const std::string strNew = Apply(strOld, strSection, aKeyValue);
    if (bExists && strNew == strOld)
    {
        return EWrite::Unchanged;
    }

    const std::string strDir = DirOf(strTarget);
    const size_t nSlash = strTarget.rfind('/');
    const std::string strName =
        nSlash == std::string::npos ? strTarget : strTarget.substr(nSlash + 1);
    std::string strTemp = strDir + "/." + strName + ".XXXXXX";
    int fd = mkstemp(strTemp.data());
    if (fd < 0)
    {
        const std::string strTempWhy = Reason("cannot make a temporary file in " + strDir);
        if (!bExists)
        {
            strWhy = strTempWhy;
            return EWrite::Failed;
        }
        const EWrite e = WriteInPlace(strTarget, strSection, aKeyValue, strWhy);
        if (e == EWrite::InPlace)
        {
            strWhy = strTempWhy;
        }
        return e;
    }
    flock(fd, LOCK_EX); // marks the file as in use for RemoveStaleTemporaries
    // Only where a temporary file can be made can one have been left behind: a directory that
    // refuses ours is not searched on every try.
    RemoveStaleTemporaries(strDir, strName);
    mode_t nMode;
    if (bExists)
    {
        nMode = st.st_mode & 07777;
    }
    else
    {
        mode_t nMask = umask(0);
        umask(nMask);
        nMode = 0666 & ~nMask;
    }
    bool bOk = fchmod(fd, nMode) == 0;
    // The replacement keeps the old file's owner and group; where that cannot be done (a file
    // of another user's, writable by this one), the file is written in place instead.
    if (bOk && bExists && (st.st_uid != geteuid() || st.st_gid != getegid()) &&
        fchown(fd, st.st_uid, st.st_gid) != 0)
    {
        close(fd);
        unlink(strTemp.c_str());
        return WriteInPlace(strTarget, strSection, aKeyValue, strWhy);
    }
    bOk = bOk && WriteAllAt(fd, strNew, 0) && fsync(fd) == 0;
    if (!bOk)
    {
        strWhy = Reason("cannot write " + strTemp);
    }
    if (close(fd) != 0 && bOk)
    {
        strWhy = Reason("cannot write " + strTemp);
        bOk = false;
    }
    if (bOk && rename(strTemp.c_str(), strTarget.c_str()) == 0)
    {
        int nDir = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (nDir >= 0)
        {
            fsync(nDir);
            close(nDir);
        }
        return EWrite::Replaced;
    }
    if (bOk)
    {
        strWhy = Reason("cannot rename " + strTemp);
    }
    unlink(strTemp.c_str());
    return EWrite::Failed;
}
