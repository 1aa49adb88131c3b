#pragma once

#include <string>
#include <vector>

// starcatch-headless: the game on the headless host, replaying a key script and writing a
// trace of every frame.
class CHeadlessRunner
{
  public:
    // Returns the exit code: 0 when the game ran, non-zero on a bad option or script.
    static int Main(const std::vector<std::string>& astrArg);
    static const char* Usage();
};
