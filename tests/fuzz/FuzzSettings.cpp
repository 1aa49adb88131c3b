// The settings file on arbitrary contents: the display and input choices and the number of
// recordings kept are read within their ranges, or left at their defaults with one line.
#include "platform/host/sdl/CDisplaySettings.h"
#include "platform/host/sdl/CInputSettings.h"
#include "platform/replay/CReplayShelf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// The file the loaders read: one per run, in a folder of its own that goes with the run.
struct CSettingsFile
{
    std::string strDir;
    std::string strPath;
    CSettingsFile()
    {
        const char* lpTemp = std::getenv("TMPDIR");
        strDir = std::string(lpTemp && *lpTemp ? lpTemp : "/tmp") + "/starcatch-fuzz-XXXXXX";
        if (!mkdtemp(strDir.data()))
        {
            std::abort();
        }
        strPath = strDir + "/settings.ini";
    }
    ~CSettingsFile()
    {
        unlink(strPath.c_str());
        rmdir(strDir.c_str());
    }
};

const std::string& SettingsPath()
{
    static const CSettingsFile s_file;
    return s_file.strPath;
}

bool OneLine(const std::string& s)
{
    return s.find('\n') == std::string::npos && s.size() < 4096;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize)
{
    FILE* lpFile = std::fopen(SettingsPath().c_str(), "wb");
    if (!lpFile || std::fwrite(lpData, 1, nSize, lpFile) != nSize || std::fclose(lpFile) != 0)
    {
        std::abort();
    }
    CDisplaySettings display;
    CInputSettings input;
    std::string strDisplay, strInput, strKeep;
    display.Load(SettingsPath(), strDisplay);
    input.Load(SettingsPath(), strInput);
    const int nKeep = CReplayShelf::ReadKeep(SettingsPath(), strKeep);
    if (display.m_nScale < 1 || display.m_nScale > CDisplaySettings::kMaxScale || nKeep < 0 ||
        nKeep > CReplayShelf::kMaxKeep || !OneLine(strDisplay) || !OneLine(strInput) ||
        !OneLine(strKeep))
    {
        std::abort();
    }
    return 0;
}
