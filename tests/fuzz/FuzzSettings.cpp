// The settings file on arbitrary contents: every value is read within its range, or left at
// its default with one line; a change written to it reads back.
#include "platform/store/CSettings.h"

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
    CSettings settings;
    std::string strWarning, strError;
    settings.Load(SettingsPath(), strWarning);
    for (const CSettingInfo& info : CSettingsTable::Rows())
    {
        if (!CSettingsTable::IsValid(info, settings.Get(info.lpSection, info.lpKey)))
        {
            std::abort();
        }
    }
    if (!OneLine(strWarning))
    {
        std::abort();
    }
    // Whatever the file held, a change is kept and the rest read as before.
    const std::string strKeep = settings.Get("Replays", "Keep") == "7" ? "8" : "7";
    const std::vector<std::string> astrKeys = settings.GetKeyLines();
    if (settings.Set("Replays", "Keep", strKeep, strError))
    {
        CSettings again;
        again.Load(SettingsPath(), strWarning);
        if (again.Get("Replays", "Keep") != strKeep || again.GetKeyLines() != astrKeys)
        {
            std::abort();
        }
    }
    return 0;
}
