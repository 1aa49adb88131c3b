// starcatch-menupics DIR: a picture of each screen of the pause menu over a frame of play,
// as the window shows it, for the documentation.
#include "Starcatch/CApp.h"
#include "Starcatch/CStarcatch.h"
#include "platform/host/headless/CHeadlessHost.h"
#include "platform/input/CKeyMap.h"
#include "platform/input/CKeyScript.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CPause.h"
#include "platform/menu/COptionsMenu.h"
#include "platform/store/CSettings.h"
#include "tools/headless/CPngWriter.h"
#include "tools/menupics/CPictureHost.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A game started by F2 and steered right, paused at this frame.
constexpr uint64_t kFrames = 240;
constexpr const char* kScript = "10 F2 down\n11 F2 up\n215 Right down\n";

// Recordings to show: the list is what a player of a few evenings would have.
struct CSampleList final : CRecordingList
{
    std::vector<CEntry> List(size_t) override
    {
        return {{"3", "2026-12-18 21:30", "stage 7, cleared"},
                {"2", "2026-12-18 21:12", "stage 6, failed"},
                {"1", "2026-12-17 19:05", "stage 1, cleared"}};
    }
    bool Play(const CEntry&, std::string&) override { return true; }
};

bool PlayToFrame(CDIB32& still, std::string& strError)
{
    CKeyScript script;
    if (!script.Parse(kScript, strError))
    {
        return false;
    }
    std::string strStore; // the progress, in memory: no file is written
    CApp::SetStoreText(&strStore);
    CHeadlessHost host(script, kFrames);
    const int nCode = CStarcatch::Run(host);
    CApp::SetStoreText(nullptr);
    const std::vector<uint32_t>& adwFrame = host.GetPresentedPixels();
    if (nCode != 0 || adwFrame.size() != 640u * 480u)
    {
        strError = "the game did not run to its frame";
        return false;
    }
    still.CreateSurface(640, 480);
    std::memcpy(still.GetPtr(), adwFrame.data(), adwFrame.size() * sizeof(uint32_t));
    still.SubColor(CPause::kDim);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: starcatch-menupics DIR\n", stderr);
        return 2;
    }
    const std::string strDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(strDir, ec);
    CDIB32 still;
    std::string strError;
    if (!PlayToFrame(still, strError))
    {
        std::fprintf(stderr, "starcatch-menupics: %s\n", strError.c_str());
        return 1;
    }
    CPictureHost host;
    CKeyMap keys(&host);
    CSettings settings;
    CSampleList list;
    COptionsMenu menu(settings, CSettingInfo::kDesktop, &list, &host);
    // Each picture after its keys: Down, Enter ... from the top, on the screen it names.
    using EScreen = COptionsMenu::EScreen;
    const struct
    {
        const char* lpName;
        EScreen eScreen;
        std::vector<int> anScan;
    } aShot[] = {
        {"menu-top", EScreen::kTop, {CKeys::kDown}},
        {"menu-options", EScreen::kOptions, {CKeys::kEnter}},
        // Up round to Back, Up to Keys; Down to the second action, waiting for its key.
        {"menu-keys",
         EScreen::kKeys,
         {CKeys::kUp, CKeys::kUp, CKeys::kEnter, CKeys::kDown, CKeys::kEnter}},
        {"menu-recordings",
         EScreen::kRecordings,
         {CKeys::kEsc, CKeys::kEsc, CKeys::kEsc, CKeys::kDown, CKeys::kEnter}},
    };
    menu.Open(still);
    for (const auto& shot : aShot)
    {
        for (int nScan : shot.anScan)
        {
            host.Press(keys, menu, nScan);
        }
        if (menu.GetScreen() != shot.eScreen)
        {
            std::fprintf(stderr, "starcatch-menupics: the keys did not lead to %s\n", shot.lpName);
            return 1;
        }
        const std::string strPath = strDir + "/" + shot.lpName + ".png";
        const CDIB32& picture = menu.GetPicture();
        if (!CPngWriter::Write(strPath, picture.GetPtr(), picture.GetWidth(), picture.GetHeight(),
                               strError))
        {
            std::fprintf(stderr, "starcatch-menupics: %s\n", strError.c_str());
            return 1;
        }
        std::printf("%s\n", strPath.c_str());
    }
    return 0;
}
