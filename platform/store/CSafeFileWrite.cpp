#include "platform/store/CSafeFile.h"

// How a write goes, on every system: the file looked at, refused when it must be left alone,
// its old bytes read (never replaced when they could not be), and the new ones put in place
// by the system's part only when they differ.
std::string CSafeFile::TooLarge(uint64_t nSize, uint64_t nMaxSize)
{
    return "it is larger than a progress file can be (" + std::to_string(nSize) +
           " bytes; at most " + std::to_string(nMaxSize >> 20) +
           " MiB are read), so it is left as it is";
}

CSafeFile::EFind CSafeFile::Find(const std::string& strPath, std::string& strTarget, CStamp& stamp,
                                 std::string& strWhy)
{
    CLook look;
    const EFind e = Look(strPath, strTarget, look, strWhy);
    if (e == EFind::Found)
    {
        stamp = look.stamp;
    }
    return e;
}

CSafeFile::EWrite CSafeFile::Write(const std::string& strPath, uint64_t nMaxSize, const FEdit& edit,
                                   const FReadOld& readOld, std::string& strWhy)
{
    if (strPath.empty())
    {
        strWhy = "no path (the current directory cannot be read)";
        return EWrite::Failed;
    }
    std::string strTarget;
    CLook look;
    bool bExists = false;
    switch (Look(strPath, strTarget, look, strWhy))
    {
    case EFind::Refused:
        return EWrite::Refused;
    case EFind::Failed:
        return EWrite::Failed;
    case EFind::Missing:
        break;
    case EFind::Found:
        if (IsReadOnly(strTarget, look))
        {
            strWhy = "the file is read-only";
            return EWrite::Refused;
        }
        bExists = true;
        break;
    }
    if (bExists && static_cast<uint64_t>(look.stamp.nSize) > nMaxSize)
    {
        strWhy = TooLarge(static_cast<uint64_t>(look.stamp.nSize), nMaxSize);
        return EWrite::Failed;
    }
    // A file with other names keeps them all only when it is written where it is.
    if (bExists && look.bOtherLinks)
    {
        return WriteInPlace(strTarget, nMaxSize, edit, strWhy);
    }
    std::string strOld, strError;
    if (bExists && !(readOld ? readOld(strTarget, look.stamp, strOld, strError)
                             : Read(strTarget, nMaxSize, strOld, strError)))
    {
        strWhy = "cannot read it (" + strError + ")"; // never replace what could not be read
        return EWrite::Failed;
    }
    const std::string strNew = edit(strOld);
    if (bExists && strNew == strOld)
    {
        return EWrite::Unchanged;
    }
    return Replace(strTarget, bExists ? &look : nullptr, strNew, nMaxSize, edit, strWhy);
}
