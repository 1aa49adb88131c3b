/*
 * Runs one stage around the play result kept in the application. OnInit sets it to playing and
 * builds the actors, and a star's contact test changes it while the field moves. Each frame
 * TakeResult first turns the result and the keys into life, stage and scene changes, then Show
 * draws what the returned value calls for. A contact made while moving is therefore acted on in
 * the next frame.
 */
#include "Starcatch/scenes/CPlayScene.h"

#include "Starcatch/CApp.h"
#include "Starcatch/actors/CBackStar.h"
#include "Starcatch/actors/CBall.h"
#include "Starcatch/actors/CPlayer.h"
#include "Starcatch/actors/CStar.h"
#include "Starcatch/actors/CStatusLine.h"
#include "Starcatch/actors/StageTables.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CSceneSwitcher.h"
#include "platform/loop/CWarningBox.h"

CPlayScene::~CPlayScene()
{
    CActor::KillUpTo(100);
    CActor::CollectDead();
}

void CPlayScene::OnInit()
{
    CApp* lpApp = AppOf(this);
    lpApp->m_nResult = CKeys::kPlaying;
    m_nFadeLevel = 0;
    lpApp->m_KeyMap.Suppress();
    for (int i = 0; i < 50; ++i)
    {
        new CBackStar;
    }
    // The order is fixed by the constructors: the ball is given the player, and a star is given
    // both.
    m_lpPlayer = new CPlayer;
    m_lpBall = new CBall(m_lpPlayer);
    const int nStage = lpApp->m_nStage;
    if (nStage < 0 || nStage > kLastStage)
    {
        SC_WARNING("ステージ番号が異常だよ");
        m_bBadStage = true; // no stars from outside the tables; back to the title
    }
    else
    {
        for (int nSlot = 0; nSlot < g_anStarCount[nStage]; ++nSlot)
        {
            new CStar(m_lpPlayer, m_lpBall, nStage, nSlot);
        }
    }
    new CStatusLine;
}

void CPlayScene::OnDraw(CDIBDraw* lpDraw)
{
    Show(lpDraw, TakeResult());
}

int CPlayScene::TakeResult()
{
    CApp* lpApp = AppOf(this);
    CKeyMap& keys = lpApp->m_KeyMap;
    if (m_bBadStage)
    {
        lpApp->m_nSelectStage = lpApp->GetPlayMaxStage();
        m_lpSwitcher->SwitchTo(CSceneMaker::kTitle);
    }
    int r = lpApp->m_nResult;
    // No life left, or the last stage cleared: straight to the fade, without a message.
    if (r == CKeys::kFailed && lpApp->m_nLife - 1 < 0)
    {
        // With 0 lives left a failure stores -1, which the ending scene reads as game over. With 1
        // left, 1 - 1 = 0 is not below 0, so a retry is offered.
        lpApp->m_nLife = lpApp->m_nLife - 1;
        lpApp->m_nResult = CKeys::kFinished;
        r = CKeys::kFinished;
    }
    if (r == CKeys::kCleared && lpApp->m_nStage + 1 > kLastStage)
    {
        // Storing the finished result keeps this branch from running again, so the stage rises
        // once, from 9 to 10.
        lpApp->m_nStage = lpApp->m_nStage + 1;
        lpApp->m_nResult = CKeys::kFinished;
        r = CKeys::kFinished;
    }
    if (keys.IsKeyPushed(CKeys::kVKeyEsc))
    {
        lpApp->m_nSelectStage = lpApp->GetPlayMaxStage();
        m_lpSwitcher->SwitchTo(CSceneMaker::kTitle);
    }
    // A finished result matches neither case below, so Space cannot cut the fade short.
    if (r != CKeys::kPlaying && keys.IsKeyPushed(CKeys::kVKeySpace))
    {
        if (r == CKeys::kFailed)
        {
            // The life is taken when the retry is asked for, not at the contact.
            lpApp->m_nLife -= 1;
            m_lpSwitcher->SwitchTo(CSceneMaker::kStageStart);
        }
        else if (r == CKeys::kCleared)
        {
            lpApp->m_nStage += 1;
            lpApp->UpdatePlayMaxStage(lpApp->m_nStage);
            m_lpSwitcher->SwitchTo(CSceneMaker::kStageStart);
        }
    }
    return r;
}

void CPlayScene::Show(CDIBDraw* lpDraw, int r)
{
    switch (r)
    {
    case CKeys::kPlaying:
        lpDraw->Clear();
        CActor::CollectDead();
        CActor::MoveAll();
        CActor::IdleAll();
        CGameActor::DrawByLayer();
        break;
    case CKeys::kFailed:
    case CKeys::kCleared:
    {
        // The field is neither cleared nor redrawn: the message stands over its last picture.
        CFont* lpFont = m_Message.GetFont();
        lpFont->SetText(r == CKeys::kFailed ? "STAGE FAILED SPACEKEY TO RETRY"
                                            : "STAGE CLEAR SPACEKEY TO NEXT STAGE");
        lpFont->SetSize(20);
        lpFont->SetWeight(700);
        int w, h;
        lpFont->GetSize(w, h);
        m_Message.SetPos((640 - w) / 2, 200);
        break;
    }
    default:
    {
        // The subtractions add up on the frozen picture: after grey k a channel has lost
        // k(k + 1) / 2, so the field is black from the 24th step.
        m_lpSecondary = lpDraw->GetSecondary();
        const uint32_t n = static_cast<uint32_t>(m_nFadeLevel);
        // The level goes into all three channels: level 2 subtracts 0x020202.
        m_lpSecondary->SubColor((n << 16) | (n << 8) | n);
        m_nFadeLevel += 1;
        // Levels 0 to 60 are subtracted, one per frame, so the ending is requested on the 61st.
        if (m_nFadeLevel > 60)
        {
            m_lpSwitcher->SwitchTo(CSceneMaker::kEnding);
        }
        break;
    }
    }
}
