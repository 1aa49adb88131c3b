#include "platform/host/browser/CBrowserHost.h"

#include "platform/input/CKeys.h"
#include "platform/surface/CDIB32.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

// The page's glue (web/starcatch-page.js) defines these on Module.
EM_JS(void, StarcatchPresent, (const uint32_t* lpRgba, int nWidth, int nHeight),
      { Module.starcatchPresent(lpRgba, nWidth, nHeight); });
EM_JS(void, StarcatchSyncProgress, (), { Module.starcatchSyncProgress(); });
EM_JS(void, StarcatchWarning, (const char* lpTitle, const char* lpText),
      { Module.starcatchWarning(UTF8ToString(lpTitle), UTF8ToString(lpText)); });
// Resolves on the display refresh nearest to the end of the sleep.
EM_ASYNC_JS(void, StarcatchWaitFrame, (double fMilliseconds),
            { await Module.starcatchWaitFrame(fMilliseconds); });
// Every connected pad together: the buttons as CPadState bits, the stick in lpAxes[0..1].
EM_JS(int, StarcatchReadPads, (int* lpAxes), { return Module.starcatchReadPads(lpAxes); });

CBrowserHost::CBrowserHost()
{
    // The runtime starts with a umask of 0777, which would make every new file (the progress
    // file included) read-only; a desktop session's usual mask instead.
    umask(022);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnBlur);
    emscripten_set_visibilitychange_callback(this, true, OnVisibility);
}

CBrowserHost::~CBrowserHost()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
}

int CBrowserHost::ToScanCode(const std::string& strCode)
{
    return CKeys::FromBrowserCode(strCode);
}

int CBrowserHost::OnKey(int nType, const EmscriptenKeyboardEvent* lpEvent, void* lpThis)
{
    auto* lpHost = static_cast<CBrowserHost*>(lpThis);
    const int nCode = ToScanCode(lpEvent->code);
    const bool bDown = nType == EMSCRIPTEN_EVENT_KEYDOWN;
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
    lpHost->m_abDown[static_cast<size_t>(nCode)] = bDown;
    if (bDown)
    {
        // A tap shorter than a frame still counts as one frame down.
        lpHost->m_abLatched[static_cast<size_t>(nCode)] = true;
    }
    return EM_TRUE; // the game's key: no scrolling, no browser feature
}

void CBrowserHost::ReleaseAllKeys()
{
    m_abDown.fill(false);
    m_abLatched.fill(false);
}

int CBrowserHost::OnBlur(int, const EmscriptenFocusEvent*, void* lpThis)
{
    static_cast<CBrowserHost*>(lpThis)->ReleaseAllKeys();
    return EM_FALSE;
}

int CBrowserHost::OnVisibility(int, const EmscriptenVisibilityChangeEvent* lpEvent, void* lpThis)
{
    if (lpEvent->hidden)
    {
        static_cast<CBrowserHost*>(lpThis)->ReleaseAllKeys();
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
    return true;
}

void CBrowserHost::GetKeyboardState(CKeyboardState& state)
{
    for (size_t i = 0; i < state.size(); ++i)
    {
        state[i] = m_abDown[i] || m_abLatched[i];
    }
    m_abLatched.fill(false);
}

void CBrowserHost::Present(const CDIB32& frame)
{
    const size_t nCount =
        static_cast<size_t>(frame.GetWidth()) * static_cast<size_t>(frame.GetHeight());
    m_adwRgba.resize(nCount);
    const uint32_t* lpSrc = frame.GetPtr();
    for (size_t i = 0; i < nCount; ++i)
    {
        // 0x00RRGGBB to the canvas's R, G, B, A bytes (a little-endian word 0xAABBGGRR).
        const uint32_t c = lpSrc[i];
        m_adwRgba[i] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
    StarcatchPresent(m_adwRgba.data(), frame.GetWidth(), frame.GetHeight());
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
