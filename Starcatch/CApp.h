#pragma once

#include "platform/input/CKeyMap.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CAppWindow.h"
#include "platform/screen/CDIBDraw.h"
#include "platform/surface/CDIB32.h"

#include <cstdint>
#include <string>

class CSceneSwitcher;
class CApp;

// Told about every frame of the loop; the headless runner writes its trace from it.
class CFrameObserver
{
  public:
    virtual void OnFrameEnd(const CApp& app, const CSceneSwitcher& switcher, bool bPresented,
                            bool bQuit) = 0;

  protected:
    ~CFrameObserver() = default;
};

// The application: owns the screen, the keys and the pictures for the whole run, holds the
// game state through which the scenes talk, and runs the frame loop.
class CApp : public CAppRunner
{
  public:
    CApp();
    ~CApp() override;
    void RunMain() override;

    // The progress store: the highest unlocked stage, kept in Starcatch.ini in the current
    // directory. A read looks at the file (and repairs a missing or out-of-range value) when
    // a second has passed on the host's clock since the last look, or the game wrote since;
    // otherwise it gives what the last look found. Without a host every read looks.
    int GetPlayMaxStage();
    static constexpr uint64_t kStoreLookMs = 1000;
    void UpdatePlayMaxStage(int nStage);
    int ReadIniInt(const std::string& strSection, const std::string& strKey);
    void WriteIniInt(const std::string& strSection, const std::string& strKey, int nValue);
    static std::string GetIniPath();

    static void SetFrameObserver(CFrameObserver* lpObserver) { s_lpObserver = lpObserver; }
    // A replay's progress: read from and written to this text (the starting Starcatch.ini it
    // carries), never the file. nullptr: the file.
    static void SetStoreText(std::string* lpText) { s_lpStoreText = lpText; }

    CAppWindow* m_lpMainWindow;
    CDIBDraw m_Screen;
    CKeyMap m_KeyMap;
    CKeyDevice* m_lpKeyboard = nullptr;
    CDIB32 m_BallSheet;
    CDIB32 m_TitleImage;
    CDIB32 m_StarSheet;
    // Game state. Zero here so that a trace never reads an unset value; each is set before
    // the game reads it.
    int m_nStage = 0;
    int m_nLife = 0;
    int m_nResult = CKeys::kPlaying;
    int m_nSelectStage = 0;

  private:
    bool LoadPictures(std::string& strError);
    // The key map from its defaults, the keys that are no action and the player's bindings.
    void MapKeys();
    // The player's keys for the game's actions, as the host has them (none: the defaults).
    void ApplyKeyBindings();
    // Maps the keys again when the host's bindings changed since they were last applied.
    void FollowKeyBindings();
    void UnmapShellKeys();

    unsigned m_nKeyBindingsVersion = 0;
    bool m_bWriteFailureReported = false;
    // The last write that failed ("section\nkey\nvalue"): not tried again until the value to
    // write changes, since the title's reads would otherwise retry it 60 times a second.
    std::string m_strFailedWrite;
    bool m_bInPlaceReported = false;
    // What the last look at the store found, and when: the title asks twice a frame.
    int m_nPlayMaxStage = 0;
    uint64_t m_nPlayMaxLookedAt = 0;
    bool m_bPlayMaxKnown = false;
    static inline CFrameObserver* s_lpObserver = nullptr;
    static inline std::string* s_lpStoreText = nullptr;
};

extern CApp* g_lpApp;
