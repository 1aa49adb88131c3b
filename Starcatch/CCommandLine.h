#pragma once

#include <string>

// The desktop game's few options. The game always ignored its arguments, so anything it does
// not know is still ignored: only --help and --version answer, and then nothing else starts.
class CCommandLine
{
  public:
    static constexpr int kExitOk = 0;

    // True when an option was answered on standard output; nExit is then the exit code.
    static bool Answer(int argc, const char* const* argv, int& nExit);
    // --replay FILE: true with the file when asked for; false with strError set when FILE is
    // missing.
    static bool FindReplay(int argc, const char* const* argv, std::string& strFile,
                           std::string& strError);
    static const char* Usage();
    static const char* Version();
};
