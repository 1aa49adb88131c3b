#include "tools/headless/CHeadlessRunner.h"

#include "Starcatch/CStarcatch.h"
#include "platform/host/headless/CHeadlessHost.h"
#include "platform/input/CKeyScript.h"
#include "platform/input/CKeyMap.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayRecorder.h"
#include "platform/store/CFile.h"
#include "platform/store/CProfile.h"
#include "platform/store/CFileLocator.h"
#include "platform/store/CMessageText.h"
#include "tools/headless/CTraceWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool ParseCount(const std::string& s, uint64_t& n)
{
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos)
    {
        return false;
    }
    n = std::stoull(s);
    return true;
}

constexpr size_t kMaxScript = size_t{64} << 20;

// A recording too large to replay, told by its first bytes before the whole file is read.
bool IsLargeRecording(const std::string& strPath, std::string& strWhy)
{
    CFile file;
    std::string strHead(4096, '\0'), strError;
    if (file.Open(strPath, kMaxScript, strError) != CFile::EOpen::Opened ||
        file.GetSize() <= CReplayFile::kMaxSize)
    {
        return false;
    }
    const int64_t n = file.ReadUpTo(0, strHead.data(), strHead.size(), strError);
    strHead.resize(n > 0 ? static_cast<size_t>(n) : 0);
    strWhy = CReplayFile::TooLarge(file.GetSize());
    return CReplayFile::IsReplay(strHead);
}

// A key script from a file, or from a pipe or terminal (--keys /dev/stdin), up to kMaxScript.
bool ReadScript(const std::string& strPath, std::string& strText, std::string& strError)
{
    struct stat st
    {
    };
    if (stat(strPath.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
    {
        return CFileLocator::ReadFile(strPath, kMaxScript, strText, strError);
    }
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        strError = std::strerror(errno);
        return false;
    }
    char acBuf[65536];
    for (;;)
    {
        const ssize_t n = read(fd, acBuf, sizeof acBuf);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            strError = std::strerror(errno);
            break;
        }
        if (n == 0)
        {
            close(fd);
            return true;
        }
        strText.append(acBuf, static_cast<size_t>(n));
        if (strText.size() > kMaxScript)
        {
            strError = "more than " + std::to_string(kMaxScript >> 20) + " MiB";
            break;
        }
    }
    close(fd);
    return false;
}

int Fail(const std::string& strWhy)
{
    std::fprintf(stderr, "starcatch-headless: %s\n%s", strWhy.c_str(), CHeadlessRunner::Usage());
    return 2;
}

} // namespace

const char* CHeadlessRunner::Usage()
{
    return "usage: starcatch-headless [--frames N] [--keys FILE] [--trace FILE] [--dump DIR] "
           "[--dump-every K]\n"
           "[--record FILE]\n"
           "  --frames N      stop after N frames (default 1000, or a recording's length), or\n"
           "                  when the game ends\n"
           "  --keys FILE     key script: lines \"FRAME KEY down|up\", \"FRAME AXIS VALUE\" or\n"
           "                  \"FRAME close\"; or a recording of the game's (starcatch-replay),\n"
           "                  replayed from the progress it carries, which is never written\n"
           "                  KEY: Esc Up Down Left Right Space Enter F2 F3 KP2 KP4 KP6 KP8 "
           "KPEnter,\n"
           "                  PadUp PadDown PadLeft PadRight PadA PadStart PadBack\n"
           "                  AXIS: PadLeftX PadLeftY, VALUE -32768 to 32767\n"
           "  --trace FILE    JSON Lines, one object per frame\n"
           "  --dump DIR      write presented frames as DIR/frame-NNNNN.png\n"
           "  --dump-every K  keep every K-th frame of the dump\n"
           "  --record FILE   record the run as the window records a game\n";
}

int CHeadlessRunner::Main(const std::vector<std::string>& astrArg)
{
    uint64_t nFrames = 1000, nDumpEvery = 1;
    bool bFramesGiven = false;
    std::string strKeys, strTrace, strDump, strRecord;
    for (size_t i = 0; i < astrArg.size(); ++i)
    {
        const std::string& a = astrArg[i];
        if (a == "--help" || a == "-h")
        {
            std::fputs(Usage(), stdout);
            return 0;
        }
        static const char* const s_apOption[] = {"--frames", "--dump-every", "--keys", "--trace",
                                                 "--dump", "--record"};
        if (std::find(std::begin(s_apOption), std::end(s_apOption), a) == std::end(s_apOption))
        {
            std::string strWhy = a.rfind("-", 0) == 0 ? "unknown option " : "unknown argument ";
            strWhy += CMessageText::Printable(a);
            return Fail(strWhy);
        }
        if (i + 1 >= astrArg.size())
        {
            return Fail("option " + a + " needs a value");
        }
        const std::string& v = astrArg[++i];
        if (v.empty())
        {
            return Fail("option " + a + " needs a value, not an empty one");
        }
        if (a == "--frames")
        {
            if (!ParseCount(v, nFrames))
            {
                return Fail(CMessageText::Quoted("--frames needs a whole number, not ", v));
            }
            bFramesGiven = true;
        }
        else if (a == "--dump-every")
        {
            if (!ParseCount(v, nDumpEvery) || nDumpEvery == 0)
            {
                return Fail(
                    CMessageText::Quoted("--dump-every needs a number of at least 1, not ", v));
            }
        }
        else if (a == "--keys")
        {
            strKeys = v;
        }
        else if (a == "--trace")
        {
            strTrace = v;
        }
        else if (a == "--record")
        {
            strRecord = v;
        }
        else
        {
            strDump = v;
        }
    }

    CKeyScript script;
    CReplayFile replay;
    bool bReplay = false;
    if (!strKeys.empty())
    {
        std::string strText, strError;
        if (IsLargeRecording(strKeys, strError))
        {
            return Fail(strKeys + ": " + strError);
        }
        if (!ReadScript(strKeys, strText, strError))
        {
            return Fail("cannot read key script " + strKeys + ": " + strError);
        }
        bReplay = CReplayFile::IsReplay(strText);
        if (bReplay ? !replay.Parse(strText, strError) : !script.Parse(strText, strError))
        {
            return Fail(strKeys + ": " + strError);
        }
        if (bReplay)
        {
            script = replay.GetScript();
            nFrames = bFramesGiven ? nFrames : replay.GetFrameCount();
        }
    }
    if (!strDump.empty())
    {
        struct stat st
        {
        };
        if (mkdir(strDump.c_str(), 0777) != 0)
        {
            const int nError = errno;
            if (nError != EEXIST || stat(strDump.c_str(), &st) != 0)
            {
                return Fail("cannot make dump directory " + strDump + ": " +
                            std::strerror(nError == EEXIST ? errno : nError));
            }
            if (!S_ISDIR(st.st_mode))
            {
                return Fail("cannot make dump directory " + strDump +
                            ": something that is not a directory has that name");
            }
        }
    }
    FILE* lpTrace = nullptr; // closed, and checked, by the writer's Finish
    if (!strTrace.empty())
    {
        lpTrace = CFile::OpenStream(strTrace, "wb");
        if (!lpTrace)
        {
            return Fail("cannot write trace " + strTrace + ": " + std::strerror(errno));
        }
    }

    // A replay plays from the progress it carries, in memory: the directory's file is neither
    // read nor written.
    std::string strStore = replay.GetIni();
    CReplayRecorder recorder;
    if (!strRecord.empty())
    {
        std::string strIni, strError;
        const bool bIni =
            bReplay ? replay.HasIni() : CProfile::ReadText(CApp::GetIniPath(), strIni);
        const size_t nSlash = strRecord.rfind('/');
        const std::string strDir = nSlash == std::string::npos ? "." : strRecord.substr(0, nSlash + (nSlash == 0));
        if (!recorder.Start(strDir, bIni ? (bReplay ? &strStore : &strIni) : nullptr, strError))
        {
            return Fail("cannot record " + strRecord + ": " + strError);
        }
        recorder.SetKeyBindings(replay.GetKeyBindings());
        CKeyMap::SetHook(&recorder);
    }
    if (bReplay)
    {
        CApp::SetStoreText(&strStore);
    }
    CHeadlessHost host(script, nFrames);
    host.SetKeyBindings(replay.GetKeyBindings());
    // A frame is copied only for the trace's CRC or a dump; a bare replay skips the copy.
    host.SetKeepFrames(!strTrace.empty() || !strDump.empty());
    CTraceWriter writer(host, lpTrace, strTrace, strDump, nDumpEvery);
    CApp::SetFrameObserver(&writer);
    int nCode = CStarcatch::Run(host);
    CApp::SetFrameObserver(nullptr);
    CApp::SetStoreText(nullptr);
    CKeyMap::SetHook(nullptr);
    if (!strRecord.empty())
    {
        std::string strError;
        if (!recorder.Finish(strRecord, strError))
        {
            if (!strError.empty()) // else said as it failed
            {
                std::fprintf(stderr, "starcatch-headless: cannot record %s: %s\n",
                             strRecord.c_str(), strError.c_str());
            }
            nCode = nCode ? nCode : 1;
        }
    }
    if (!writer.Finish())
    {
        std::fprintf(stderr, "starcatch-headless: %s\n", writer.GetError().c_str());
        return nCode ? nCode : 1;
    }
    return nCode;
}
