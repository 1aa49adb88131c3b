#pragma once

#include <string>
#include <vector>

// The desktop game's few options, read in order; anything else is refused with a usage line.
class CCommandLine
{
  public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitUsage = 2;

    enum class EAction
    {
        Play,
        Help,
        Version,
        Replay,       // --replay FILE
        StartupError, // --startup-error TEXT: the menu's launcher hands over why it stops
        Refused,      // a usage error, said in GetError
    };

    explicit CCommandLine(const std::vector<std::string>& astrArg);

    EAction GetAction() const { return m_eAction; }
    // The recording for Replay, the text for StartupError.
    const std::string& GetValue() const { return m_strValue; }
    const std::string& GetError() const { return m_strError; }
    // Answers --help and --version on standard output and a refused line on standard error:
    // true with the exit code when the program ends here.
    bool Answer(int& nExit) const;

    static const char* Usage();
    static const char* Version();

  private:
    void Refuse(const std::string& strWhy);

    EAction m_eAction = EAction::Play;
    std::string m_strValue;
    std::string m_strError;
};
