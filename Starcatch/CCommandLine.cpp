/*
 * Turns the program's arguments into one action with at most one value, and answers the actions
 * that end the program at once. The constructor does all the parsing and stops at the first
 * refusal; Answer then prints the help, the version or the error, or returns false and leaves the
 * caller to act on GetAction and GetValue. The help text is put together from the action and
 * settings tables.
 */
#include "Starcatch/CCommandLine.h"

#include "Starcatch/CActionTable.h"
#include "platform/loop/CStdStreams.h"
#include "platform/loop/CUsagePlaces.h"
#include "platform/loop/CUsageText.h"
#include "platform/store/CMessageText.h"
#include "platform/store/CSettingsTable.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* kUsageLine = "usage: starcatch [--help] [--version] [--replay FILE]\n";
}

CCommandLine::CCommandLine(const std::vector<std::string>& astrArg)
{
    for (size_t i = 0; i < astrArg.size() && m_eAction != EAction::Refused; ++i)
    {
        const std::string& a = astrArg[i];
        const bool bHelp = a == "--help" || a == "-h";
        // Help and version win even after a complete --replay FILE, but not after a refusal, which
        // has already ended the loop.
        if (bHelp || a == "--version")
        {
            m_eAction = bHelp ? EAction::Help : EAction::Version;
            return; // answered whatever follows, as before
        }
        const bool bReplay = a == "--replay";
        if (!bReplay && a != "--startup-error")
        {
            // rfind from position 0 can match only the first character, so this asks whether the
            // argument starts with a dash.
            Refuse((a.rfind('-', 0) == 0 ? "unknown option " : "unknown argument ") +
                   CMessageText::Printable(a));
        }
        else if (m_eAction != EAction::Play)
        {
            Refuse("--replay and --startup-error are given once, and not together");
        }
        else if (i + 1 >= astrArg.size() || astrArg[i + 1].empty())
        {
            Refuse(bReplay ? "--replay needs the recording to play"
                           : "--startup-error needs the text to show");
        }
        else
        {
            m_eAction = bReplay ? EAction::Replay : EAction::StartupError;
            // The next argument is taken as it is, even with a leading dash: in "--replay --help"
            // the file is named --help. The increment keeps the loop from reading it as an option.
            m_strValue = astrArg[++i];
        }
    }
}

void CCommandLine::Refuse(const std::string& strWhy)
{
    m_eAction = EAction::Refused;
    m_strError = strWhy;
}

bool CCommandLine::Answer(int& nExit) const
{
    switch (m_eAction)
    {
    case EAction::Help:
        std::fputs(Usage(), CStdStreams::ConsoleOut());
        nExit = kExitOk;
        return true;
    case EAction::Version:
        std::fprintf(CStdStreams::ConsoleOut(), "starcatch %s\n", Version());
        nExit = kExitOk;
        return true;
    case EAction::Refused:
        std::fprintf(stderr, "starcatch: %s\n%s", m_strError.c_str(), kUsageLine);
        nExit = kExitUsage;
        return true;
    default:
        // Play, Replay and StartupError go on; nExit keeps the caller's value.
        return false;
    }
}

const char* CCommandLine::Version()
{
    return STARCATCH_VERSION;
}

const char* CCommandLine::Usage()
{
    const char* lpOptions =
        "usage: starcatch [--help] [--version] [--replay FILE]\n"
        "Touch the bouncing ball without touching the stars.\n"
        "  --replay FILE             play a recorded game again (Esc or the gamepad's B\n"
        "                            ends it); nothing is written, not even a display change\n"
        "  --startup-error TEXT      say TEXT as the reason the game cannot start, in a\n"
        "                            box too, and exit 1 (the menu's launcher uses it)\n"
        "\n";
    const char* lpDisplayKeys =
        "The game also pauses while its window is in the background. Section [Keys] of\n"
        "settings.ini chooses other keys and pad buttons (see the README).\n"
        "Display keys:\n"
        "  F11 or Alt+Enter          full screen at the largest whole scale, or back\n"
        "  Alt+Plus, Alt+Minus       the window at 1x, 2x, 3x ...\n"
        "\n";
    // The keys and the settings from their tables: a new action or row is in --help as the
    // game and the file know it.
    CActionTable::Install();
    // Built on the first call and kept, so the returned pointer stays valid after the call. The
    // table must be installed first, since the key list is made from it.
    static const std::string s_strUsage =
        std::string(lpOptions) + "Keys:\n" + CUsageText::Keys(CUsageText::EForm::kTerminal) +
        lpDisplayKeys + "Settings in settings.ini (a value out of range is ignored):\n" +
        CUsageText::Settings(CUsageText::EForm::kTerminal, CSettingInfo::kDesktop) + "\n" +
        CUsagePlaces::Text();
    return s_strUsage.c_str();
}
