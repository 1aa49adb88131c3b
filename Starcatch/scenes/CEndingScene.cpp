/*
 * Runs the closing screen for both ways a game ends, told apart by a negative life count. Each
 * frame moves and draws the actors and turns the headline; one counter then paces the credits and,
 * after the last of them, the prompt with the pulsing title picture.
 */
#include "Starcatch/scenes/CEndingScene.h"

#include "Starcatch/CApp.h"
#include "Starcatch/actors/CBackStar.h"
#include "Starcatch/actors/CFloatText.h"
#include "Starcatch/scenes/CSceneMaker.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CSceneSwitcher.h"

// No member here keeps the actors made with new, so the scene clears them through CActor. Killing
// comes first because collecting deals with actors already dead.
CEndingScene::~CEndingScene()
{
    CActor::KillUpTo(100);
    CActor::CollectDead();
}

void CEndingScene::OnInit()
{
    CApp* lpApp = AppOf(this);
    m_nAngle = 512;
    m_nLine = -1;
    m_nCount = 60; // the first credit line rises at once
    m_nBright = 255;
    m_nBrightStep = -1;
    static const char* const s_alpCredit[6] = {
        "Starcatch",
        "Program By R.Tsukino",
        "Graphic By R.Tsukino",
        "Special Thanks To Sayuri & Nanae",
        "Special Thanks To koharuno",
        "Test Player R.Tsukino",
    };
    for (int i = 0; i < 6; ++i)
    {
        m_strCredit[i] = s_alpCredit[i];
    }
    for (int i = 0; i < 50; ++i)
    {
        new CBackStar;
    }
    CFont* lpFont = m_Text.GetFont();
    lpFont->SetText("%s", lpApp->m_nLife < 0 ? "GAME OVER" : "Congratulations!!");
    lpFont->SetSize(30);
    lpFont->SetWeight(700);
    lpFont->SetColor(0x00FFFF); // yellow, as a 0x00BBGGRR colour reference
    m_Text.UpdateText();
    lpApp->m_KeyMap.Suppress();
}

void CEndingScene::OnDraw(CDIBDraw* lpDraw)
{
    CApp* lpApp = AppOf(this);
    if (lpApp->m_KeyMap.IsKeyPushed(CKeys::kVKeyEsc))
    {
        lpApp->m_nSelectStage = lpApp->GetPlayMaxStage();
        m_lpSwitcher->SwitchTo(CSceneMaker::kTitle);
    }
    lpDraw->Clear();
    CActor::CollectDead();
    CActor::MoveAll();
    CActor::IdleAll();
    CGameActor::DrawByLayer();

    int w, h;
    m_Text.GetFont()->GetSize(w, h);
    // 0 and 512 are the same orientation: one turn takes 129 frames with one repeated picture.
    m_nAngle -= 4;
    if (m_nAngle < 0)
    {
        m_nAngle = 512;
    }
    m_lpSecondary = lpDraw->GetSecondary();
    m_lpSecondary->RotoZoomBlt(&m_Text, nullptr, (640 - w) / 2, 70, m_nAngle, 65536, 4, nullptr);

    m_nCount += 1;
    // Starting at 60, the count passes at once; each credit resets it to 0, so the next follows 46
    // frames later.
    if (m_nCount <= 45)
    {
        return;
    }
    // The index is raised before it is read, hence the start at -1; 5 is the last credit.
    if (m_nLine < 5)
    {
        m_nLine += 1;
        new CFloatText(m_strCredit[m_nLine]); // first moves and draws next frame
        m_nCount = 0;
        return;
    }
    // No reset follows the sixth credit, so the prompt first shows on the 241st frame after it and
    // then stays.
    if (m_nCount <= 240)
    {
        return;
    }
    CFont* lpFont = m_Prompt.GetFont();
    lpFont->SetText("ESC RETURN TITLE");
    lpFont->SetSize(25);
    lpFont->SetWeight(700);
    int w2, h2;
    lpFont->GetSize(w2, h2);
    m_Prompt.SetPos((640 - w2) / 2, 200);
    // A triangle between 0 and 255 whose ends each show twice.
    m_nBright += m_nBrightStep;
    if (m_nBright < 0)
    {
        m_nBrightStep = -m_nBrightStep;
        m_nBright = 0;
    }
    if (m_nBright > 255)
    {
        m_nBright = 255;
        m_nBrightStep = -m_nBrightStep;
    }
    // Repeats one level in all three colour bytes: 0x80 gives 0x808080. A level above 255 would
    // carry into the next byte.
    const uint32_t dwGrey = 0x010101u * static_cast<uint32_t>(m_nBright);
    const int wt = lpApp->m_TitleImage.GetWidth();
    m_lpSecondary->BlendBlt(&lpApp->m_TitleImage, (640 - wt) / 2, 300, dwGrey, dwGrey);
}
