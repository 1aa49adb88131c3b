/*
 * Turns each frame's snapshot of keys and pads into the lines of a recording, which gather in
 * m_strPending and go in blocks to a temporary file. Start opens that file, the header waits until
 * it is first needed, and Finish adds the end line and has the file renamed. An m_nFd of 0 or more
 * means a recording is under way; once a failure has abandoned it, later snapshots are ignored.
 */
#include "platform/replay/CReplayRecorder.h"

#include "platform/replay/CReplayFile.h"
#include "platform/store/CFileLocator.h"
#include "platform/store/CProfile.h"

#include <cstdio>

namespace
{
// Written in blocks: a frame's few bytes are not a system call each; but at least once a
// second, so that a full disk is told when it happens.
constexpr size_t kBlock = 4096;
// With 30, waiting text is flushed at the latest when 29, 59, 89 and so on frames are recorded,
// before the next is added.
constexpr uint64_t kFramesPerWrite = 30;
} // namespace

CReplayRecorder::~CReplayRecorder()
{
    Abandon();
}

bool CReplayRecorder::Start(const std::string& strDir, const std::string* lpIni,
                            std::string& strError)
{
    Abandon();
    m_bSaid = false;
    if (!OpenTemporary(strDir, strError))
    {
        return false;
    }
    m_bHasIni = lpIni != nullptr;
    m_strIni = lpIni ? *lpIni : std::string{};
    m_nFrames = m_nWritten = 0;
    m_bHeader = false;
    m_strPending.clear();
    // The first frame is compared with nothing pressed, so a key already down then is recorded as
    // a change of frame 1.
    m_abLast = {};
    m_PadLast = {};
    m_bBindingsChanged = false;
    return true;
}

std::function<CReplayRecorder::CStart()> CReplayRecorder::GameStart(const CHost& host,
                                                                    std::string strIniPath)
{
    // The host is held by reference and must outlive the returned function; the path is the
    // function's own.
    return [&host, strIniPath = std::move(strIniPath)]
    {
        CStart start;
        start.bHasIni = CProfile::ReadText(strIniPath, start.strIni);
        start.astrBinding = host.GetKeyBindings();
        return start;
    };
}

void CReplayRecorder::WriteHeader()
{
    if (!m_bHeader)
    {
        m_bHeader = true;
        if (m_fnStart)
        {
            CStart start = m_fnStart();
            m_bHasIni = start.bHasIni;
            m_strIni = std::move(start.strIni);
            m_astrBinding = std::move(start.astrBinding);
        }
        // Replaces what is pending, so this must run before any frame's lines are added.
        m_strPending = CReplayFile::Header(m_bHasIni ? &m_strIni : nullptr, m_astrBinding);
    }
}

void CReplayRecorder::OnSnapshot(const CKeyboardState& abKey, const CPadState& pad)
{
    if (m_nFd < 0)
    {
        return;
    }
    WriteHeader();
    if (m_nFrames >= CReplayFile::kMaxFrames)
    {
        Failed("the game has gone on longer than a recording can (24 hours)");
        return;
    }
    // What waits is written before the next frame's lines are added (still within each
    // second of frames), so the last frame's can be taken out.
    if ((m_strPending.size() >= kBlock ||
         (m_nFrames % kFramesPerWrite == kFramesPerWrite - 1 && !m_strPending.empty())) &&
        !Flush())
    {
        return;
    }
    // Taken after the flush and before the frame is added: with 120 bytes pending and a frame of
    // 15, a drop cuts the text back from 135 to 120.
    m_Before = CBefore{m_strPending.size(), m_abLast, m_PadLast, m_bBindingsChanged};
    m_bCanDrop = true;
    ++m_nFrames;
    if (m_bBindingsChanged)
    {
        m_bBindingsChanged = false;
        CReplayFile::AppendBindings(m_nFrames, m_astrNewBinding, m_strPending);
    }
    CReplayFile::AppendChanges(m_nFrames, m_abLast, abKey, m_PadLast, pad, m_strPending);
    m_abLast = abKey;
    m_PadLast = pad;
}

void CReplayRecorder::OnSnapshotDropped()
{
    if (m_nFd < 0 || !m_bCanDrop)
    {
        return;
    }
    m_bCanDrop = false;
    m_strPending.resize(m_Before.nPending);
    m_abLast = m_Before.abKey;
    m_PadLast = m_Before.pad;
    // A binding change written with the dropped frame is marked again, so the next frame carries
    // it.
    m_bBindingsChanged = m_Before.bBindingsChanged;
    --m_nFrames;
}

void CReplayRecorder::OnKeyBindings(const std::vector<std::string>& astrLine)
{
    if (m_nFd >= 0)
    {
        m_bBindingsChanged = true;
        m_astrNewBinding = astrLine;
    }
}

bool CReplayRecorder::Flush()
{
    // Counts the waiting text too, so the recording is given up before the file itself could pass
    // the limit.
    if (GetSize() > CReplayFile::kMaxSize)
    {
        Failed("the recording would be larger than a recording can be (" +
               std::to_string(CReplayFile::kMaxSize >> 20) + " MiB)");
        return false;
    }
    size_t nDone = 0;
    while (nDone < m_strPending.size())
    {
        std::string strWhy;
        const int64_t n =
            WriteSome(m_strPending.data() + nDone, m_strPending.size() - nDone, strWhy);
        if (n < 0)
        {
            Failed(strWhy);
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    m_nWritten += m_strPending.size();
    m_strPending.clear();
    m_bCanDrop = false; // the last frame is written: it stays
    return true;
}

bool CReplayRecorder::ReadBack(std::string& strText) const
{
    strText.assign(m_nWritten, '\0');
    size_t nDone = 0;
    while (nDone < strText.size())
    {
        const int64_t n = ReadSome(nDone, strText.data() + nDone, strText.size() - nDone);
        // A read of 0 means the file ended before the m_nWritten bytes it should hold.
        if (n <= 0)
        {
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
}

std::string CReplayRecorder::GetTextSoFar()
{
    if (m_nFd < 0 || !Flush())
    {
        return {};
    }
    // The flush has emptied m_strPending, so it now holds at most a header made here, when no
    // frame has come yet.
    WriteHeader();
    std::string strText;
    if (!ReadBack(strText))
    {
        return {};
    }
    return strText + m_strPending + CReplayFile::EndLine(m_nFrames);
}

void CReplayRecorder::Failed(const std::string& strWhy)
{
    // The temporary file's name holds no separator, so the last one ends its folder.
    const std::string strDir =
        CFileLocator::FullName(m_strTemp.substr(0, m_strTemp.find_last_of("/\\")));
    std::fprintf(stderr, "starcatch: this game is not recorded: %s: %s\n", strDir.c_str(),
                 strWhy.c_str());
    // Comes after the message, since it empties m_strTemp, from which the folder's name was taken.
    Abandon();
    m_bSaid = true;
}

bool CReplayRecorder::Finish(const std::string& strPath, std::string& strError)
{
    if (m_nFd < 0)
    {
        strError = m_bSaid ? "" : "nothing was recorded";
        return false;
    }
    // With no frame recorded the file still gets its header, followed by "end 0".
    WriteHeader();
    m_strPending += CReplayFile::EndLine(m_nFrames);
    if (!Flush())
    {
        strError.clear(); // said as it failed
        return false;
    }
    if (!Keep(strPath, strError))
    {
        Abandon();
        return false;
    }
    m_strTemp.clear();
    return true;
}
