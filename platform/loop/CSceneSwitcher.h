#pragma once

#include "platform/loop/CGameScene.h"

#include <functional>
#include <memory>

// Owns the current scene and carries out scene changes. A change requested during a frame
// takes effect in that same frame: the old scene is destroyed, the new one is made, initialised
// and draws the frame.
class CSceneSwitcher
{
  public:
    // Takes ownership of the factory; lpDelete destroys it (the factory interface has no
    // virtual destructor).
    template <class TFactory>
    explicit CSceneSwitcher(TFactory* lpFactory)
        : m_lpFactory(lpFactory), m_fnDeleteFactory([lpFactory] { delete lpFactory; })
    {
    }
    CSceneSwitcher(const CSceneSwitcher&) = delete;
    CSceneSwitcher& operator=(const CSceneSwitcher&) = delete;
    ~CSceneSwitcher();

    static constexpr int kNone = -1;

    void SwitchTo(int nId);
    void RequestQuit();
    // Runs one frame; returns true when the game is to end.
    bool OnDraw(CDIBDraw* lpDraw);

    int GetCurrentId() const { return m_lpScene ? m_nCurrentId : kNone; }
    CGameScene* GetCurrentScene() const { return m_lpScene.get(); }
    int* GetSharedParams() { return m_anShared; }

  private:
    enum class ERequest
    {
        None,
        Jump,
        Quit
    };

    CSceneFactory* m_lpFactory;
    std::function<void()> m_fnDeleteFactory;
    std::unique_ptr<CGameScene> m_lpScene;
    int m_nCurrentId = kNone;
    ERequest m_eRequest = ERequest::None;
    int m_nRequestId = kNone;
    int m_anShared[16] = {};
};
