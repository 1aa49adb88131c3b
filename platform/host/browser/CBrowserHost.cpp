#include "platform/host/browser/CBrowserHost.h"

#include "platform/input/CKeys.h"
#include "platform/loop/CPauseMenu.h"
#include "platform/store/CSettings.h"
#include "platform/surface/CDIB32.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

// The page's glue (web/starcatch-page.js) defines these on Module.
// Puts nRects rectangles (x, y, width, height each) of the picture on the canvas.
EM_JS(void, StarcatchPresent,
      (const uint32_t* lpRgba, int nWidth, int nHeight, const int* lpRects, int nRects),
      { Module.starcatchPresent(lpRgba, nWidth, nHeight, lpRects, nRects); });
EM_JS(void, StarcatchSyncProgress, (), { Module.starcatchSyncProgress(); });
EM_JS(void, StarcatchWarning, (const char* lpTitle, const char* lpText),
      { Module.starcatchWarning(UTF8ToString(lpTitle), UTF8ToString(lpText)); });
// Resolves on the display refresh nearest to the end of the sleep.
EM_ASYNC_JS(void, StarcatchWaitFrame, (double fMilliseconds),
            { await Module.starcatchWaitFrame(fMilliseconds); });
// Every connected pad together: the buttons as CPadState bits, the stick in lpAxes[0..1].
EM_JS(int, StarcatchReadPads, (int* lpAxes), { return Module.starcatchReadPads(lpAxes); });
// Resolves on the page's next event the game may care about, or after a while to read pads.
EM_ASYNC_JS(void, StarcatchWaitEvents, (), { await Module.starcatchWaitEvents(); });
// The oldest tap on the canvas not yet taken, in frame pixels (1), or none (0); or forgets
// them all (bDrop), as a game that plays has no use for them.
EM_JS(int, StarcatchTakeTap, (int* lpXY, int bDrop),
      { return Module.starcatchTakeTap(lpXY, bDrop); });

CBrowserHost::CBrowserHost()
{
    // The runtime starts with a umask of 0777, which would make every new file (the progress
    // file included) read-only; a desktop session's usual mask instead.
    umask(022);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    // The window's own focus, not its elements' (which do not bubble): a page button taking
    // the focus from the field is no pause.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnFocus);
    emscripten_set_visibilitychange_callback(this, true, OnVisibility);
}

CBrowserHost::~CBrowserHost()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
}

int CBrowserHost::ToScanCode(const std::string& strCode)
{
    return CKeys::FromBrowserCode(strCode);
}

int CBrowserHost::GameScanCode(const std::string& strCode) const
{
    const int nGame = ToScanCode(strCode);
    if (nGame != 0)
    {
        return nGame;
    }
    // Tab still moves the focus about the page while the options wait for a key.
    static const int s_nTab = CKeys::FromName("Tab");
    const int nAny = CKeys::FromAnyBrowserCode(strCode);
    const bool bMenuTakes = m_lpMenu && m_lpMenu->IsCapturing() && nAny != s_nTab;
    return nAny != 0 && (m_abBound[static_cast<size_t>(nAny)] || bMenuTakes) ? nAny : 0;
}

int CBrowserHost::OnKey(int nType, const EmscriptenKeyboardEvent* lpEvent, void* lpThis)
{
    auto* lpHost = static_cast<CBrowserHost*>(lpThis);
    const bool bDown = nType == EMSCRIPTEN_EVENT_KEYDOWN;
    const int nAny = CKeys::FromAnyBrowserCode(lpEvent->code);
    if (!bDown && nAny != 0)
    {
        // Let go is let go, whether or not the game still takes the key (the options may
        // have taken it while the game stood still).
        lpHost->m_abDown[static_cast<size_t>(nAny)] = false;
    }
    const int nCode = lpHost->GameScanCode(lpEvent->code);
    const bool bModified = lpEvent->altKey || lpEvent->ctrlKey || lpEvent->metaKey;
    if (nCode == 0)
    {
        return EM_FALSE; // not the game's: the page may scroll, the browser may act
    }
    if (bModified)
    {
        // A shortcut is the browser's; but a key let go is let go, whatever is held with it.
        if (!bDown)
        {
            lpHost->m_abDown[static_cast<size_t>(nCode)] = false;
        }
        return EM_FALSE;
    }
    const size_t n = static_cast<size_t>(nCode);
    if (bDown && !lpHost->m_abDown[n] && lpHost->m_abReported[n])
    {
        lpHost->m_abAgain[n] = true; // the last snapshot had it down: the next has it up first
    }
    lpHost->m_abDown[n] = bDown;
    lpHost->m_bFocusLost = false; // a key reached the page: it has the focus
    if (bDown)
    {
        // A tap shorter than a frame still counts as one frame down.
        lpHost->m_abLatched[n] = true;
    }
    return EM_TRUE; // the game's key: no scrolling, no browser feature
}

void CBrowserHost::ReleaseAllKeys()
{
    m_abDown.fill(false);
    m_abLatched.fill(false);
    m_abAgain.fill(false);
}

int CBrowserHost::OnFocus(int nType, const EmscriptenFocusEvent*, void* lpThis)
{
    auto* lpHost = static_cast<CBrowserHost*>(lpThis);
    lpHost->m_bFocusLost = nType == EMSCRIPTEN_EVENT_BLUR;
    if (lpHost->m_bFocusLost)
    {
        lpHost->ReleaseAllKeys();
    }
    return EM_FALSE;
}

int CBrowserHost::OnVisibility(int, const EmscriptenVisibilityChangeEvent* lpEvent, void* lpThis)
{
    auto* lpHost = static_cast<CBrowserHost*>(lpThis);
    lpHost->m_bHidden = lpEvent->hidden;
    if (lpEvent->hidden)
    {
        lpHost->ReleaseAllKeys();
    }
    return EM_FALSE;
}

bool CBrowserHost::OpenWindow(const WindowOptions&)
{
    return true; // the page's canvas is the window
}

void CBrowserHost::CloseWindow() {}

bool CBrowserHost::PumpEvents()
{
    // The browser delivers events only while this thread sleeps: a frame that had no time to
    // sleep hands it back once here, so keys and painting never stall.
    if (!m_bSlept)
    {
        emscripten_sleep(0);
    }
    m_bSlept = false;
    StarcatchSyncProgress();
    if (!m_bStill)
    {
        int anXY[2];
        StarcatchTakeTap(anXY, 1); // taps while the game plays are nobody's
    }
    if (m_lpSettings && m_lpSettings->GetChangeCount() != m_nSettingsChanges)
    {
        ApplySettings();
    }
    return true;
}

bool CBrowserHost::TakeTap(int& nX, int& nY)
{
    int anXY[2] = {0, 0};
    if (!StarcatchTakeTap(anXY, 0))
    {
        return false;
    }
    nX = anXY[0];
    nY = anXY[1];
    return true;
}

void CBrowserHost::GetKeyboardState(CKeyboardState& state)
{
    for (size_t i = 0; i < state.size(); ++i)
    {
        // Pressed anew since a snapshot that had it down: this one has it up and the next down,
        // so that a second press is a press too.
        state[i] = !m_abAgain[i] && (m_abDown[i] || m_abLatched[i]);
        m_abLatched[i] = m_abAgain[i];
    }
    m_abAgain.fill(false);
    m_abReported = state;
}

void CBrowserHost::Convert(const CDIB32& frame, const CRect& rc)
{
    const size_t nWidth = static_cast<size_t>(frame.GetWidth());
    const uint32_t* lpSrc = frame.GetPtr();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        const size_t nRow = static_cast<size_t>(y) * nWidth;
        for (int x = rc.left; x < rc.right; ++x)
        {
            // 0x00RRGGBB to the canvas's R, G, B, A bytes (a little-endian word 0xAABBGGRR).
            const uint32_t c = lpSrc[nRow + static_cast<size_t>(x)];
            m_adwRgba[nRow + static_cast<size_t>(x)] =
                0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
        }
    }
    m_anRect.insert(m_anRect.end(), {rc.left, rc.top, rc.Width(), rc.Height()});
}

void CBrowserHost::Present(const CDIB32& frame)
{
    const size_t nCount =
        static_cast<size_t>(frame.GetWidth()) * static_cast<size_t>(frame.GetHeight());
    if (m_adwRgba.size() != nCount)
    {
        m_adwRgba.assign(nCount, 0);
        m_bWholeFrameDue = true;
    }
    m_anRect.clear();
    if (m_bWholeFrameDue)
    {
        Convert(frame, frame.GetRect());
    }
    else
    {
        // A frame like the last puts nothing at all.
        for (const CRect& rc : frame.GetChanged())
        {
            Convert(frame, rc);
        }
    }
    m_bWholeFrameDue = false;
    StarcatchPresent(m_adwRgba.data(), frame.GetWidth(), frame.GetHeight(), m_anRect.data(),
                     static_cast<int>(m_anRect.size() / 4));
}

void CBrowserHost::PresentStill(const CDIB32& picture)
{
    m_bWholeFrameDue = true;
    Present(picture);
    m_bWholeFrameDue = true; // the game's next frame replaces the still picture whole
}

bool CBrowserHost::WaitEvents()
{
    m_bStill = true;
    StarcatchWaitEvents();
    m_bSlept = true;
    const bool bOpen = PumpEvents();
    m_bStill = false; // until the next wait: the game may go on now
    return bOpen;
}

void CBrowserHost::GetPadState(CPadState& state)
{
    state = CPadState{};
    int anAxis[2] = {0, 0};
    const int nBits = StarcatchReadPads(anAxis);
    for (size_t b = 0; b < state.abButton.size(); ++b)
    {
        state.abButton[b] = (nBits >> b) & 1;
    }
    state.nLeftX = anAxis[0];
    state.nLeftY = anAxis[1];
}

uint64_t CBrowserHost::GetTicks()
{
    return static_cast<uint64_t>(emscripten_get_now());
}

void CBrowserHost::Sleep(uint32_t nMilliseconds)
{
    m_bSlept = true;
    StarcatchWaitFrame(nMilliseconds);
}

void CBrowserHost::ShowMessage(const std::string& strTitle, const std::string& strText)
{
    StarcatchWarning(strTitle.c_str(), strText.c_str());
}
