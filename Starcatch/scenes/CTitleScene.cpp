/*
 * Runs the title screen and starts a game from it. OnInit builds the selected stage as a
 * demonstration, and changing the selection requests this scene again so that the new stage's
 * stars are built. F2 sets m_bBurst, which halts the actors and plays the burst; at its end the
 * stage and lives are set and the stage start scene is requested.
 */
#include "Starcatch/scenes/CTitleScene.h"

#include "Starcatch/CApp.h"
#include "Starcatch/actors/CBackStar.h"
#include "Starcatch/actors/CBall.h"
#include "Starcatch/actors/CStar.h"
#include "Starcatch/actors/StageTables.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CSceneSwitcher.h"

namespace
{
// The text must be set before the call, because its measured width centres the line: 200 pixels
// wide starts at x = 220.
void SetMenuLine(CTextOverlay& line, int y)
{
    CFont* lpFont = line.GetFont();
    lpFont->SetSize(20);
    lpFont->SetWeight(700);
    int w, h;
    lpFont->GetSize(w, h);
    line.SetPos((640 - w) / 2, y);
}
} // namespace

CTitleScene::~CTitleScene()
{
    CActor::KillUpTo(100);
    CActor::CollectDead();
}

void CTitleScene::OnInit()
{
    CApp* lpApp = AppOf(this);
    m_nBurst = 256;
    m_bBurst = false;
    lpApp->m_KeyMap.Suppress();
    for (int i = 0; i < 50; ++i)
    {
        new CBackStar;
    }
    m_lpBall = new CBall(nullptr);
    const int nStage = lpApp->m_nSelectStage;
    for (int nSlot = 0; nSlot < g_anStarCount[nStage]; ++nSlot)
    {
        // With a null target the star skips its contact test, so the demonstration leaves the play
        // result alone.
        new CStar(nullptr, m_lpBall, nStage, nSlot);
    }
}

void CTitleScene::OnDraw(CDIBDraw* lpDraw)
{
    CApp* lpApp = AppOf(this);
    CKeyMap& keys = lpApp->m_KeyMap;
    if (keys.IsKeyPushed(CKeys::kVKeyEsc))
    {
        Quit(); // the rest of the frame still runs; a later request replaces this one
    }
    if (keys.IsKeyPushed(CKeys::kVKeyF2))
    {
        m_bBurst = true;
    }
    const int nMax = lpApp->GetPlayMaxStage();
    const int s = lpApp->m_nSelectStage;
    if (nMax != 0)
    {
        // Both tests use the selection from before this step; Left, tested last, wins.
        if (keys.IsKeyPushed(CKeys::kVKeyRight) && s + 1 <= nMax)
        {
            lpApp->m_nSelectStage = s + 1;
            m_lpSwitcher->SwitchTo(CSceneMaker::kTitle);
        }
        if (keys.IsKeyPushed(CKeys::kVKeyLeft) && s - 1 >= 0)
        {
            // Both keys pushed at s = 3 store 4 first and then 2 here.
            lpApp->m_nSelectStage = s - 1;
            m_lpSwitcher->SwitchTo(CSceneMaker::kTitle);
        }
    }

    lpDraw->Clear();
    CActor::CollectDead();
    if (!m_bBurst)
    {
        CActor::MoveAll(); // the demonstration stands still during the burst
    }
    CActor::IdleAll();
    CGameActor::DrawByLayer();

    m_Menu[0].GetFont()->SetText("F2 GAME START");
    SetMenuLine(m_Menu[0], 300);
    m_Menu[1].GetFont()->SetText("F3 RETURN TITLE");
    SetMenuLine(m_Menu[1], 325);
    m_Menu[2].GetFont()->SetText("ESC GAME END");
    SetMenuLine(m_Menu[2], 350);
    // While only stage 0 is open there is nothing to select, so the line is left out just as the
    // keys are ignored.
    if (lpApp->GetPlayMaxStage() != 0)
    {
        m_Menu[3].GetFont()->SetText("← → STAGE SELECT %d", lpApp->m_nSelectStage + 1);
        SetMenuLine(m_Menu[3], 400);
    }

    const int x = (640 - lpApp->m_TitleImage.GetWidth()) / 2;
    if (!m_bBurst)
    {
        lpDraw->Blt(&lpApp->m_TitleImage, x, 100);
        return;
    }
    m_lpSecondary = lpDraw->GetSecondary();
    m_lpSecondary->BurstBlt(&lpApp->m_TitleImage, x, 100, m_nBurst, 1, 255, nullptr);
    m_nBurst -= 7;
    // From 256 in steps of 7, the 37th burst frame reaches -3 and starts the game.
    if (m_nBurst <= 0)
    {
        lpApp->m_nStage = lpApp->m_nSelectStage;
        // Failing with 0 left ends the game, so 10 lives give eleven attempts.
        lpApp->m_nLife = 10;
        m_lpSwitcher->SwitchTo(CSceneMaker::kStageStart);
    }
}
