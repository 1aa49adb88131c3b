#pragma once

class CAppRunner;
class CDIBDraw;
class CSceneSwitcher;

// Base of every scene. The switcher sets m_lpSwitcher before OnInit; the factory sets m_lpApp.
class CGameScene
{
  public:
    CGameScene() = default;
    CGameScene(const CGameScene&) = delete;
    CGameScene& operator=(const CGameScene&) = delete;
    virtual ~CGameScene() = default;

    virtual void OnDraw(CDIBDraw* lpDraw)
    {
        OnMoveStep(lpDraw);
        OnDrawStep(lpDraw);
    }
    virtual void OnMoveStep(CDIBDraw* /*lpDraw*/) {}
    virtual void OnDrawStep(CDIBDraw* /*lpDraw*/) {}
    virtual void OnInit() {}
    virtual void OnReturn(int /*nFrom*/) {}
    virtual bool IsEnd() { return m_bEnd; }
    virtual int* GetSharedParams();

    // Asks the switcher to end the game after this frame's OnDraw.
    void Quit();

    CSceneSwitcher* m_lpSwitcher = nullptr;
    bool m_bEnd = false;
    CAppRunner* m_lpApp = nullptr;
};

// Makes a scene from its id; nullptr for an unknown id.
class CSceneFactory
{
  public:
    virtual CGameScene* MakeScene(int nId) = 0;

  protected:
    ~CSceneFactory() = default;
};
