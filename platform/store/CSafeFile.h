#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The one place a file is written safely. A write replaces the file atomically (a temporary
// file beside it, then a rename), keeping its mode, owner and group; a file with other hard
// links, one whose owner a replacement could not keep, or one in a directory that refuses the
// temporary file, is written in place under the file's own lock (flock), once the new length is
// reserved, so a full disk leaves the old file whole. A link is followed only when it is the
// user's own, a read-only file is left alone, and our own temporary files left by a killed
// write are removed. How a write goes is CSafeFileWrite.cpp's, the same everywhere; the
// system's part (looking at the file, replacing it, writing it in place, the temporary files)
// is CSafeFile.cpp's, so that another system's twin can sit beside it.
class CSafeFile
{
  public:
    enum class EFind
    {
        Found,
        Missing,
        Refused, // a link of another user's: neither read nor written
        Failed,  // strWhy says why
    };
    enum class EWrite
    {
        Replaced,  // a new file renamed over the old one
        InPlace,   // written over the old bytes (other links, or the directory refuses a
                   // temporary file); strWhy says why when the directory is the reason
        Unchanged, // the file already held what the edit gives
        Refused,   // a read-only file, or a link of another user's: left alone
        Failed,    // nothing could be written; strWhy says why
    };
    // What a look at a file shows of it; any change of these is a change of the file.
    struct CStamp
    {
        uint64_t nDevice = 0;
        uint64_t nInode = 0;
        int64_t nSize = -1;
        int64_t nModifiedSec = 0;
        long nModifiedNsec = 0;
        bool operator==(const CStamp&) const = default;
    };
    // The new bytes of the file from its old ones ("" for a file that does not exist yet).
    using FEdit = std::function<std::string(const std::string& strOld)>;
    // The old bytes of an existing file, for a caller that holds them already.
    using FReadOld = std::function<bool(const std::string& strTarget, const CStamp& stamp,
                                        std::string& strOld, std::string& strWhy)>;

    // Where a read or write of strPath goes (the target of a link that is followed), with its
    // stamp. A symbolic link is followed only when it is the user's own; a file with other hard
    // links is used only when it and the directory that names it are the user's own.
    static EFind Find(const std::string& strPath, std::string& strTarget, CStamp& stamp,
                      std::string& strWhy);
    // The whole of strTarget, at most nMaxSize bytes, read under a shared lock so that an
    // in-place write is seen whole (a lock held too long is not waited for).
    static bool Read(const std::string& strTarget, uint64_t nMaxSize, std::string& strData,
                     std::string& strWhy);
    // Writes what edit makes of the file's old bytes; a file over nMaxSize is neither read nor
    // written. readOld, when given, supplies the old bytes of a file that is replaced.
    static EWrite Write(const std::string& strPath, uint64_t nMaxSize, const FEdit& edit,
                        const FReadOld& readOld, std::string& strWhy);
    // Why a file over nMaxSize is left alone.
    static std::string TooLarge(uint64_t nSize, uint64_t nMaxSize);

    // Makes strDir (mode 0700) when it is missing. Only the user's own folders are made in or
    // used: run as root with another user's HOME, a folder made there would be root's.
    static bool MakeOwnDir(const std::string& strDir, std::string& strError);
    // A new temporary file ".NAME.XXXXXX" in strDir, open for writing and locked as in use;
    // -1 (errno set) when none can be made.
    static int CreateTemporary(const std::string& strDir, const std::string& strName,
                               std::string& strTemp);
    // Our own temporary files of strName left by a copy killed mid-write: locked by nobody and
    // at least nMinAge seconds old (a lock alone tells a recording's in use).
    static constexpr int kStaleSeconds = 60;
    static void RemoveStaleTemporaries(const std::string& strDir, const std::string& strName,
                                       int nMinAge = kStaleSeconds);

  private:
    // What a write needs to know of an existing file, as the system tells it.
    struct CLook
    {
        CStamp stamp;
        bool bOtherLinks = false; // names elsewhere that only an in-place write keeps
        uint32_t nMode = 0;       // the system's: st_mode, or Windows' attributes
        uint32_t nOwner = 0;
        uint32_t nGroup = 0;
    };
    // The system's part, in each system's twin. Look is Find with what a write needs.
    static EFind Look(const std::string& strPath, std::string& strTarget, CLook& look,
                      std::string& strWhy);
    static bool IsReadOnly(const std::string& strTarget, const CLook& look);
    // What edit makes of the file's bytes, written over them under the file's own lock.
    static EWrite WriteInPlace(const std::string& strTarget, uint64_t nMaxSize, const FEdit& edit,
                               std::string& strWhy);
    // strNew through a temporary file beside strTarget put in its place (lpOld: the file that
    // is there, nullptr for none); in place where that cannot be done.
    static EWrite Replace(const std::string& strTarget, const CLook* lpOld,
                          const std::string& strNew, uint64_t nMaxSize, const FEdit& edit,
                          std::string& strWhy);
};
