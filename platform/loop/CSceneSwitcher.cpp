/*
 * Carries scene changes from request to effect. SwitchTo and RequestQuit only note one pending
 * request, a later one replacing an earlier, and OnDraw's loop acts on it once the scene's own
 * call has returned, so a scene can ask for its own replacement.
 */
#include "platform/loop/CSceneSwitcher.h"

int* CGameScene::GetSharedParams()
{
    return m_lpSwitcher ? m_lpSwitcher->GetSharedParams() : nullptr;
}

void CGameScene::Quit()
{
    if (m_lpSwitcher)
    {
        m_lpSwitcher->RequestQuit();
    }
}

CSceneSwitcher::~CSceneSwitcher()
{
    // The scene goes first, while the factory that made it still exists.
    m_lpScene.reset();
    m_fnDeleteFactory();
}

void CSceneSwitcher::SwitchTo(int nId)
{
    m_eRequest = ERequest::Jump;
    m_nRequestId = nId;
}

void CSceneSwitcher::RequestQuit()
{
    m_eRequest = ERequest::Quit;
}

bool CSceneSwitcher::OnDraw(CDIBDraw* lpDraw)
{
    for (;;)
    {
        ERequest eRequest = m_eRequest;
        int nId = m_nRequestId;
        // Cleared before the scene runs, so a request made in OnInit or OnDraw shows up below.
        m_eRequest = ERequest::None;
        if (eRequest == ERequest::Jump)
        {
            m_lpScene.reset(); // the old scene goes before the new one is made
            m_nCurrentId = kNone;
            if (nId != kNone)
            {
                m_lpScene.reset(m_lpFactory->MakeScene(nId));
                if (m_lpScene)
                {
                    m_lpScene->m_lpSwitcher = this;
                    m_nCurrentId = nId;
                    m_lpScene->OnInit();
                }
            }
        }
        else if (eRequest == ERequest::Quit)
        {
            return true;
        }
        if (m_lpScene)
        {
            m_lpScene->OnDraw(lpDraw);
        }
        if (m_eRequest == ERequest::None)
        {
            return false;
        }
    }
}
