#include "platform/store/CProfile.h"

#include "platform/store/CFileLocator.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// The last file read, its stamp then, and the values looked up in it. The title reads the
// store twice a frame; a stamp that shows the same file unchanged (device, inode, size,
// modification time to the nanosecond) stands for a read, and anything else another program
// did is read anew. A file read anew with the same bytes keeps its looked-up values, so a large
// file is parsed once per change, not once per read.
struct CReadCache
{
    std::string strPath;
    CSafeFile::CStamp stamp; // nSize -1: nothing held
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

bool SameFile(const CReadCache& cache, const std::string& strPath, const CSafeFile::CStamp& stamp)
{
    // File times tick with the kernel's coarse clock, a few milliseconds: a file changed that
    // recently could change again under the same time and size, so it is read anew (git
    // treats its "racily clean" entries the same way).
    const auto nNow = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    if (nNow - stamp.nModifiedSec < 2)
    {
        return false;
    }
    return cache.stamp.nSize >= 0 && cache.strPath == strPath && cache.stamp == stamp;
}

// stamp: the look at the path the caller has just taken (the target of a followed link).
bool ReadCached(const std::string& strPath, const CSafeFile::CStamp& stamp, std::string& strError)
{
    CReadCache& cache = Cache();
    if (SameFile(cache, strPath, stamp))
    {
        return true;
    }
    cache.stamp.nSize = -1;
    if (static_cast<uint64_t>(stamp.nSize) > CProfile::kMaxFileSize)
    {
        strError = CSafeFile::TooLarge(static_cast<uint64_t>(stamp.nSize), CProfile::kMaxFileSize);
        return false;
    }
    CFileLocator::CountRead();
    std::string strData;
    if (!CSafeFile::Read(strPath, CProfile::kMaxFileSize, strData, strError))
    {
        return false;
    }
    if (strData != cache.strData)
    {
        cache.strData = std::move(strData);
        cache.aLookup.clear();
    }
    // Kept with the stamp taken before the read: a change in between shows at the next look.
    cache.strPath = strPath;
    cache.stamp = stamp;
    return true;
}

// The old bytes of a file the store replaces, through the cache that its reads fill.
bool ReadOld(const std::string& strTarget, const CSafeFile::CStamp& stamp, std::string& strOld,
             std::string& strWhy)
{
    if (!ReadCached(strTarget, stamp, strWhy))
    {
        return false;
    }
    strOld = Cache().strData;
    return true;
}

// A key's value in strData, parsed only the first time it is asked for (counted in nParses).
const CReadCache::CLookup& LookUp(const std::string& strData,
                                  std::vector<CReadCache::CLookup>& aLookup,
                                  const std::string& strSection, const std::string& strKey,
                                  unsigned long& nParses)
{
    auto it = std::find_if(aLookup.begin(), aLookup.end(),
                           [&](const auto& l)
                           { return l.strSection == strSection && l.strKey == strKey; });
    if (it != aLookup.end())
    {
        return *it;
    }
    ++nParses;
    CReadCache::CLookup lookup{strSection, strKey, false, {}};
    lookup.bFound =
        CIniText::FindValue(CIniText::ToText(strData), strSection, strKey, lookup.strValue);
    aLookup.push_back(std::move(lookup));
    return aLookup.back();
}

// Text held in memory (a replay's starting file) and the values looked up in it.
struct CHeldText
{
    std::string strData;
    std::vector<CReadCache::CLookup> aLookup;
};
} // namespace

int CProfile::ParseInt(const std::string& strText)
{
    return CIniText::ParseInt(strText);
}

bool CProfile::FindValue(const std::string& strContent, const std::string& strSection,
                         const std::string& strKey, std::string& strValue)
{
    return CIniText::FindValue(strContent, strSection, strKey, strValue);
}

std::string CProfile::SetValue(const std::string& strContent, const std::string& strSection,
                               const std::string& strKey, const std::string& strValue)
{
    return CIniText::SetValue(strContent, strSection, strKey, strValue);
}

namespace
{
// The file's text into the cache as the store reads it; false where there is none it reads.
bool ReadStore(const std::string& strPath)
{
    std::string strTarget, strWhy;
    CSafeFile::CStamp stamp;
    return !strPath.empty() &&
           CSafeFile::Find(strPath, strTarget, stamp, strWhy) == CSafeFile::EFind::Found &&
           ReadCached(strTarget, stamp, strWhy);
}

int IntOf(const CReadCache::CLookup& lookup, int nDefault)
{
    return lookup.bFound && !lookup.strValue.empty() ? CIniText::ParseInt(lookup.strValue)
                                                     : nDefault;
}
} // namespace

int CProfile::GetInt(const std::string& strSection, const std::string& strKey, int nDefault,
                     const std::string& strPath)
{
    if (!ReadStore(strPath))
    {
        return nDefault;
    }
    CReadCache& cache = Cache();
    return IntOf(LookUp(cache.strData, cache.aLookup, strSection, strKey, s_nParses), nDefault);
}

int CProfile::GetInt(const std::string& strSection, const std::string& strKey, int nDefault,
                     const std::string* lpContent)
{
    if (!lpContent)
    {
        return nDefault;
    }
    // A replay's text is looked at every frame too: parsed once while its bytes stay the same.
    static CHeldText s_held;
    if (s_held.strData != *lpContent)
    {
        s_held.strData = *lpContent;
        s_held.aLookup.clear();
    }
    return IntOf(LookUp(s_held.strData, s_held.aLookup, strSection, strKey, s_nParses), nDefault);
}

bool CProfile::ReadText(const std::string& strPath, std::string& strData)
{
    if (!ReadStore(strPath))
    {
        return false;
    }
    strData = Cache().strData;
    return true;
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
    const auto edit = [&](const std::string& strOld)
    { return Apply(strOld, strSection, aKeyValue); };
    return CSafeFile::Write(strPath, kMaxFileSize, edit, ReadOld, strWhy);
}

std::string CProfile::Apply(const std::string& strRaw, const std::string& strSection,
                            const CKeyValues& aKeyValue)
{
    // The title writes its values back every frame: the text its last change gave, changed
    // the same way again, stays as it is (a change is made once, as CIniText's are), so it is
    // compared rather than parsed.
    static struct
    {
        std::string strSection;
        CKeyValues aKeyValue;
        std::string strOut;
    } s_last;
    if (strRaw == s_last.strOut && strSection == s_last.strSection && aKeyValue == s_last.aKeyValue)
    {
        return strRaw;
    }
    ++s_nParses;
    s_last = {strSection, aKeyValue, CIniText::Apply(strRaw, strSection, aKeyValue)};
    return s_last.strOut;
}
