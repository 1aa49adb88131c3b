/*
 * Plays the game without a window from a command line, for a set number of frames or until it
 * ends. Parse turns arguments into options, ReadInput turns a key script or a recording into one
 * CInput, and Run connects progress text, recorder and trace writer to the game before
 * CStarcatch::Run plays it on a CHeadlessHost. Those connections are pointers to Run's locals, so
 * they are cleared as soon as the game returns. Whatever stops a run beforehand exits with
 * kExitRefused; a recording or trace that fails afterwards turns a zero exit code into 1.
 */
#include "tools/headless/CHeadlessRunner.h"

#include "Starcatch/CActionTable.h"
#include "Starcatch/CStarcatch.h"
#include "platform/host/headless/CHeadlessHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeyScript.h"
#include "platform/input/CKeys.h"
#include "platform/input/CPadDevice.h"
#include "platform/replay/CReplayFile.h"
#include "platform/replay/CReplayRecorder.h"
#include "platform/store/CFile.h"
#include "platform/store/CFileLocator.h"
#include "platform/store/CMessageText.h"
#include "platform/store/CProfile.h"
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
// Takes decimal digits only, so a sign, a space or a hex prefix is refused. At most 18 digits are
// allowed, which keeps the value below 10^18, within uint64_t, so stoull cannot throw. On refusal
// n is left as it was.
bool ParseCount(const std::string& s, uint64_t& n)
{
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos)
    {
        return false;
    }
    n = std::stoull(s);
    return true;
}

// 64 MiB, or 67108864 bytes: the limit for files and for pipes alike.
constexpr size_t kMaxScript = size_t{64} << 20;

// A recording too large to replay, told by its first bytes before the whole file is read.
bool IsLargeRecording(const std::string& strPath, std::string& strWhy)
{
    CFile file;
    std::string strHead(4096, '\0'), strError;
    // False means only that this is not the case looked for. A file that cannot be opened goes on
    // to ReadScript, which gives the reason.
    if (file.Open(strPath, kMaxScript, strError) != CFile::EOpen::Opened ||
        file.GetSize() <= CReplayFile::kMaxSize)
    {
        return false;
    }
    const int64_t n = file.ReadUpTo(0, strHead.data(), strHead.size(), strError);
    // A failed read counts as an empty head.
    strHead.resize(n > 0 ? static_cast<size_t>(n) : 0);
    // Filled in before the answer is known, so the text means something only when the result is
    // true.
    strWhy = CReplayFile::TooLarge(file.GetSize());
    return CReplayFile::IsReplay(strHead);
}

// A key script from a file, or from a pipe or terminal (--keys /dev/stdin), up to kMaxScript.
bool ReadScript(const std::string& strPath, std::string& strText, std::string& strError)
{
    struct stat st
    {
    };
    // Regular files, directories and paths that stat cannot find go to ReadFile, for its limit and
    // its error text. What remains, such as pipes and terminals, has no size to ask for and is
    // read until it ends.
    if (stat(strPath.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
    {
        return CFileLocator::ReadFile(strPath, kMaxScript, strText, strError);
    }
    // O_NOCTTY keeps a terminal opened here from becoming the process's controlling terminal.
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
        // A signal that arrives before any data is not a failure; the read is simply made again.
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            strError = std::strerror(errno);
            break;
        }
        // End of input is the only successful way out; the failures break to the shared close
        // below.
        if (n == 0)
        {
            close(fd);
            return true;
        }
        strText.append(acBuf, static_cast<size_t>(n));
        // Checked after the append, so the text can pass the limit by up to one buffer before it
        // is refused; exactly 64 MiB is accepted.
        if (strText.size() > kMaxScript)
        {
            strError = "more than " + std::to_string(kMaxScript >> 20) + " MiB";
            break;
        }
    }
    close(fd);
    return false;
}

// A usage error: the reason and the whole usage. Exit 2, as for every refusal before a run.
int Refuse(const std::string& strWhy)
{
    std::fprintf(stderr, "starcatch-headless: %s\n%s", strWhy.c_str(),
                 CHeadlessRunner::Usage().c_str());
    return CHeadlessRunner::kExitRefused;
}

// Anything else that stops a run before it starts: the reason alone.
int Stop(const std::string& strWhy)
{
    std::fprintf(stderr, "starcatch-headless: %s\n", strWhy.c_str());
    return CHeadlessRunner::kExitRefused;
}

// Words wrapped after an indent, for the usage's lists.
std::string Wrapped(const std::vector<std::string>& astrWord, const std::string& strIndent)
{
    constexpr size_t kWidth = 79;
    std::string s, strLine = strIndent;
    for (const std::string& w : astrWord)
    {
        // A line is broken only if it already holds a word, so a word wider than the line gets a
        // line of its own with no blank one before it. With 70 characters on the line, a word of 8
        // still fits (70 + 1 + 8 = 79) and one of 9 wraps.
        if (strLine.size() > strIndent.size() && strLine.size() + 1 + w.size() > kWidth)
        {
            s += strLine + "\n";
            strLine = strIndent;
        }
        strLine += (strLine.size() > strIndent.size() ? " " : "") + w;
    }
    return s + strLine + "\n";
}

// Every name a key script's KEY takes: the key table's (letters in any case), then the pads'.
std::string KeyNames()
{
    std::vector<std::string> astrKey, astrPad;
    for (const CKeyInfo& key : CKeys::Table())
    {
        // A name that stands in the table more than once is listed once, at its first place.
        if (std::find(astrKey.begin(), astrKey.end(), key.lpName) == astrKey.end())
        {
            astrKey.emplace_back(key.lpName);
        }
    }
    for (int i = 0; i < CPadState::kButtonCount; ++i)
    {
        astrPad.emplace_back(CKeyScript::PadButtonName(i));
    }
    const std::string strIndent(18, ' ');
    return Wrapped(astrKey, strIndent) + Wrapped(astrPad, strIndent);
}

// The game's actions as [Keys] lines of their defaults, each with its help below.
std::string ActionList()
{
    const std::string strIndent(20, ' ');
    std::string s;
    for (const CGameAction& action : CActionTable::Rows())
    {
        std::string strLine = strIndent + action.lpName + " =";
        for (int nKey : action.anKey)
        {
            // Unused key places hold 0, which ends the list.
            if (nKey == 0)
            {
                break;
            }
            // The result of Find is used unchecked, so each default key in the action table must
            // also be in the key table.
            strLine += std::string(" ") + CKeys::Find(nKey)->lpName;
        }
        for (int nPad : action.anPad)
        {
            // Pads end at a negative number and not at 0, because 0 is a pad number too.
            if (nPad < 0)
            {
                break;
            }
            strLine += std::string(" ") + CPadDevice::NameOf(nPad);
        }
        s += strLine + "\n" + strIndent + "  " + action.lpHelp + "\n";
    }
    return s;
}

// Makes the last folder of the path only; its parents must exist. A directory that is already
// there is accepted with whatever it holds.
bool MakeDumpDir(const std::string& strDump, std::string& strError)
{
    struct stat st
    {
    };
    if (mkdir(strDump.c_str(), 0777) == 0)
    {
        return true;
    }
    // Saved because the stat below may overwrite errno. The message gives stat's error when the
    // name exists but cannot be looked up, as with a dangling link, and mkdir's error otherwise.
    const int nError = errno;
    if (nError != EEXIST || stat(strDump.c_str(), &st) != 0)
    {
        strError = "cannot make dump directory " + strDump + ": " +
                   std::strerror(nError == EEXIST ? errno : nError);
        return false;
    }
    // stat follows symbolic links, so a link to a directory passes.
    if (!S_ISDIR(st.st_mode))
    {
        strError = "cannot make dump directory " + strDump +
                   ": something that is not a directory has that name";
        return false;
    }
    return true;
}

// What a run plays: a key script, or a recording with the progress it carries.
struct CInput
{
    // The script that is played in either case; for a recording it is copied out of replay.
    CKeyScript script;
    // Stays as constructed when no recording is given, yet Run still asks it for its progress and
    // key bindings.
    CReplayFile replay;
    bool bReplay = false;
    uint64_t nFrames = 0;
};

bool ReadInput(const CHeadlessRunner::COptions& options, CInput& input, std::string& strError)
{
    input.nFrames = options.nFrames;
    // Without --keys the script stays empty and the game runs with no input for the frames asked
    // for.
    if (options.strKeys.empty())
    {
        return true;
    }
    std::string strText, strWhy;
    if (IsLargeRecording(options.strKeys, strWhy))
    {
        strError = options.strKeys + ": " + strWhy;
        return false;
    }
    if (!ReadScript(options.strKeys, strText, strWhy))
    {
        strError = "cannot read key script " + options.strKeys + ": " + strWhy;
        return false;
    }
    // The content decides what the file is, not its name or extension.
    input.bReplay = CReplayFile::IsReplay(strText);
    if (input.bReplay ? !input.replay.Parse(strText, strWhy) : !input.script.Parse(strText, strWhy))
    {
        strError = options.strKeys + ": " + strWhy;
        return false;
    }
    if (input.bReplay)
    {
        input.script = input.replay.GetScript();
        // An explicit --frames wins over the recording's length, whether shorter or longer;
        // bFramesGiven is needed because a given 1000 looks the same as the default.
        input.nFrames = options.bFramesGiven ? options.nFrames : input.replay.GetFrameCount();
    }
    return true;
}

// --record FILE: the run recorded as the window records a game, from the progress it starts
// from (a replay's own, in memory, or the directory's file).
bool StartRecording(const std::string& strRecord, const CInput& input, std::string* lpStore,
                    CReplayRecorder& recorder, std::string& strError)
{
    std::string strIni, strWhy;
    const bool bIni =
        input.bReplay ? input.replay.HasIni() : CProfile::ReadText(CApp::GetIniPath(), strIni);
    const size_t nSlash = strRecord.rfind('/');
    // The recorder needs the target's folder for its temporary file: "a/b.keys" gives "a" and
    // "b.keys" gives ".". For "/b.keys" the slash is at 0, and the added 1 keeps "/" where the
    // result would otherwise be empty.
    const std::string strDir =
        nSlash == std::string::npos ? "." : strRecord.substr(0, nSlash + (nSlash == 0));
    // The recorder gets null, not an empty text, when there is no progress to start from.
    if (!recorder.Start(strDir, bIni ? (input.bReplay ? lpStore : &strIni) : nullptr, strWhy))
    {
        strError = "cannot record " + strRecord + ": " + strWhy;
        return false;
    }
    recorder.SetKeyBindings(input.replay.GetKeyBindings());
    // Set only once Start has succeeded, so a failure leaves no hook behind; Run takes it off
    // after the game.
    CKeyMap::SetHook(&recorder);
    return true;
}
} // namespace

// The key names and the actions are read from the game's own tables at each call, so the lists
// follow any change made there.
std::string CHeadlessRunner::Usage()
{
    return "usage: starcatch-headless [--help] [--version] [--frames N] [--keys FILE] "
           "[--trace FILE]\n"
           "[--dump DIR] [--dump-every K] [--record FILE]\n"
           "  --frames N      stop after N frames (default 1000, or a recording's length), or\n"
           "                  when the game ends\n"
           "  --keys FILE     key script: lines \"FRAME KEY down|up\", \"FRAME AXIS VALUE\" or\n"
           "                  \"FRAME close\"; or a recording of the game's (starcatch-replay),\n"
           "                  replayed from the progress it carries, which is never written\n"
           "                  KEY, in any case of its letters:\n" +
           KeyNames() +
           "                  AXIS: PadLeftX PadLeftY, VALUE -32768 to 32767\n"
           "                  \"FRAME keys LINE\": from FRAME on, the keys are the frame's\n"
           "                  LINEs, each as a line of settings.ini's [Keys] (a lone\n"
           "                  \"FRAME keys\": the defaults); the actions and their defaults:\n" +
           ActionList() +
           "  --trace FILE    JSON Lines, one object per frame\n"
           "  --dump DIR      write presented frames as DIR/frame-NNNNN.png\n"
           "  --dump-every K  keep every K-th frame of the dump\n"
           "  --record FILE   record the run as the window records a game\n";
}

// Works from left to right and stops at the first thing that settles the matter: "--help --bogus"
// shows the help, while "--bogus --help" is refused.
CHeadlessRunner::EParse CHeadlessRunner::Parse(const std::vector<std::string>& astrArg,
                                               COptions& options, std::string& strError)
{
    // Each option here takes a value; those that take none are handled before this list is
    // searched.
    static const char* const s_apOption[] = {"--frames", "--dump-every", "--keys",
                                             "--trace",  "--dump",       "--record"};
    for (size_t i = 0; i < astrArg.size(); ++i)
    {
        const std::string& a = astrArg[i];
        if (a == "--help" || a == "-h" || a == "--version")
        {
            return a == "--version" ? EParse::Version : EParse::Help;
        }
        if (std::find(std::begin(s_apOption), std::end(s_apOption), a) == std::end(s_apOption))
        {
            strError = (a.rfind('-', 0) == 0 ? "unknown option " : "unknown argument ") +
                       CMessageText::Printable(a);
            return EParse::Refused;
        }
        // An empty value is refused because an empty string in COptions means that the option was
        // not given.
        if (i + 1 >= astrArg.size() || astrArg[i + 1].empty())
        {
            strError = "option " + a + " needs a value" +
                       (i + 1 < astrArg.size() ? ", not an empty one" : "");
            return EParse::Refused;
        }
        // The next argument is the value whatever it looks like, so "--trace --dump" names a file
        // "--dump". An option given twice keeps its last value.
        const std::string& v = astrArg[++i];
        if (a == "--frames" || a == "--dump-every")
        {
            const bool bFrames = a == "--frames";
            uint64_t& n = bFrames ? options.nFrames : options.nDumpEvery;
            // Zero is refused for --dump-every only; "--frames 0" is accepted.
            if (!ParseCount(v, n) || (!bFrames && n == 0))
            {
                strError = CMessageText::Quoted(bFrames ? "--frames needs a whole number, not "
                                                        : "--dump-every needs a number of at "
                                                          "least 1, not ",
                                                v);
                return EParse::Refused;
            }
            // Once true it stays true, so a --dump-every after --frames does not undo it.
            options.bFramesGiven = options.bFramesGiven || bFrames;
            continue;
        }
        (a == "--keys"    ? options.strKeys
         : a == "--trace" ? options.strTrace
         : a == "--dump"  ? options.strDump
                          : options.strRecord) = v;
    }
    return EParse::Run;
}

int CHeadlessRunner::Main(const std::vector<std::string>& astrArg)
{
    COptions options;
    std::string strError;
    switch (Parse(astrArg, options, strError))
    {
    case EParse::Help:
        std::fputs(Usage().c_str(), stdout);
        return 0;
    case EParse::Version:
        std::printf("starcatch-headless %s\n", CReplayFile::GameVersion());
        return 0;
    case EParse::Refused:
        return Refuse(strError);
    case EParse::Run:
        break;
    }
    return Run(options);
}

int CHeadlessRunner::Run(const COptions& options)
{
    CInput input;
    std::string strError;
    // The input is read first, so a bad script or recording is refused before a dump directory is
    // made.
    if (!ReadInput(options, input, strError) ||
        (!options.strDump.empty() && !MakeDumpDir(options.strDump, strError)))
    {
        return Stop(strError);
    }
    FILE* lpTrace = nullptr; // closed, and checked, by the writer's Finish
    if (!options.strTrace.empty() && !(lpTrace = CFile::OpenStream(options.strTrace, "wb")))
    {
        return Stop("cannot write trace " + options.strTrace + ": " + std::strerror(errno));
    }
    // A replay plays from the progress it carries, in memory: the directory's file is neither
    // read nor written.
    std::string strStore = input.replay.GetIni();
    CReplayRecorder recorder;
    // Started before the game can change the progress, so the recording carries the state that the
    // run begins with.
    if (!options.strRecord.empty() &&
        !StartRecording(options.strRecord, input, &strStore, recorder, strError))
    {
        // The writer that would close the trace does not exist yet, so the stream is closed here.
        if (lpTrace)
        {
            std::fclose(lpTrace);
        }
        return Stop(strError);
    }
    // The game gets a pointer to strStore, which must outlive the run; null makes it use the
    // directory's file.
    CApp::SetStoreText(input.bReplay ? &strStore : nullptr);
    CHeadlessHost host(input.script, input.nFrames);
    host.SetKeyBindings(input.replay.GetKeyBindings());
    // A frame is copied only for the trace's CRC or a dump; a bare replay skips the copy.
    host.SetKeepFrames(!options.strTrace.empty() || !options.strDump.empty());
    CTraceWriter writer(host, lpTrace, options.strTrace, options.strDump, options.nDumpEvery);
    CApp::SetFrameObserver(&writer);
    int nCode = CStarcatch::Run(host);
    CApp::SetFrameObserver(nullptr);
    CApp::SetStoreText(nullptr);
    CKeyMap::SetHook(nullptr);
    // Finish moves the recording to its final name, so it comes after the game has ended and the
    // hook is off.
    if (!options.strRecord.empty() && !recorder.Finish(options.strRecord, strError))
    {
        if (!strError.empty()) // else said as it failed
        {
            std::fprintf(stderr, "starcatch-headless: cannot record %s: %s\n",
                         options.strRecord.c_str(), strError.c_str());
        }
        // The game's own non-zero code is kept; only a 0 becomes 1. There is no return here, so
        // that the writer below still finishes and closes the trace.
        nCode = nCode ? nCode : 1;
    }
    if (!writer.Finish())
    {
        std::fprintf(stderr, "starcatch-headless: %s\n", writer.GetError().c_str());
        return nCode ? nCode : 1;
    }
    return nCode;
}
