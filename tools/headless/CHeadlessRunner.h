#pragma once

#include <cstdint>
#include <string>
#include <vector>

// starcatch-headless: the game on the headless host, replaying a key script and writing a
// trace of every frame. Its options are read apart from the run they set up.
class CHeadlessRunner
{
  public:
    static constexpr int kExitRefused = 2;

    struct COptions
    {
        uint64_t nFrames = 1000;
        bool bFramesGiven = false;
        uint64_t nDumpEvery = 1;
        std::string strKeys, strTrace, strDump, strRecord;
    };
    enum class EParse
    {
        Run,
        Help,
        Version,
        Refused, // a usage error, said in strError
    };

    static EParse Parse(const std::vector<std::string>& astrArg, COptions& options,
                        std::string& strError);
    // Returns the exit code: 0 when the game ran, 2 when it was refused before it started.
    static int Main(const std::vector<std::string>& astrArg);
    static int Run(const COptions& options);
    static std::string Usage();
};
