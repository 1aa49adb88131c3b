#include "platform/host/sdl/CSdlHost.h"

#include "platform/host/sdl/CDisplayKeys.h"
#include "platform/host/sdl/CInstanceLock.h"
#include "platform/host/sdl/CSdlPads.h"
#include "platform/input/CKeys.h"

#include <SDL.h>
#include <cstdint>
#include <tuple>

// The host's events and keys: the window system's queue once a frame, the key map's
// snapshot, the pads, the pointer.

bool CSdlHost::PumpEvents()
{
    ++m_nPumps;
    FollowSettings();
    // Minimised, the game reads every key and pad as up anyway: the window system is asked
    // every third frame, which still sees a restore or a close within a tenth of a second.
    const bool bMinimised =
        m_lpWindow && (SDL_GetWindowFlags(m_lpWindow.get()) & SDL_WINDOW_MINIMIZED) != 0;
    SDL_Event ev;
    CPumpState pump;
    // The window system's connection is read once; SDL_PollEvent would read it again for
    // every event and once more to find the queue empty.
    const bool bAsk = !bMinimised || m_bWaiting || m_nPumps % 3 == 0;
    if (bAsk)
    {
        SDL_PumpEvents();
    }
    while (bAsk && SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        if (ev.type == SDL_TEXTINPUT && !pump.bKeyWasDisplay && m_lpWindow)
        {
            const CDisplayKeys::EAction e = CDisplayKeys::FromText(ev.text.text, pump.bKeyWithAlt);
            if (e != CDisplayKeys::EAction::kNone)
            {
                ChangeDisplay(e == CDisplayKeys::EAction::kLarger ? +1 : -1, false);
            }
        }
        pump.bMoved = pump.bMoved || ev.type == SDL_MOUSEMOTION;
        if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP)
        {
            HandleKeyEvent(ev.key, pump);
            continue;
        }
        if (m_lpPads)
        {
            m_lpPads->HandleEvent(ev);
        }
        if (ev.type == SDL_QUIT)
        {
            m_bCloseRequested = true;
        }
        if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT)
        {
            HandleClick(ev.button.x, ev.button.y);
        }
        if (ev.type == SDL_WINDOWEVENT)
        {
            HandleWindowEvent(ev.window, pump);
        }
    }
    if (pump.bResized)
    {
        PresentLastFrame(); // the new size shows the picture at once, never black
    }
    WatchScreen();
    UpdatePointer(pump.bMoved);
    // A raise request can wait a third of a second: asking every frame would cost a system
    // call 30 times a second for something that happens almost never.
    if (m_lpLock && (m_bWaiting || m_nPumps % 10 == 0) && m_lpLock->PollRaiseRequest() &&
        m_lpWindow)
    {
        SDL_RestoreWindow(m_lpWindow.get());
        SDL_RaiseWindow(m_lpWindow.get());
    }
    return !m_bCloseRequested;
}

void CSdlHost::HandleKeyEvent(const SDL_KeyboardEvent& key, CPumpState& pump)
{
    const bool bDown = key.type == SDL_KEYDOWN;
    const int nCode = ToScanCode(key.keysym.scancode);
    pump.bKeyWasDisplay = false;
    pump.bKeyWithAlt = bDown && (key.keysym.mod & KMOD_ALT) != 0;
    // The display keys belong to the host: the game's key map never sees them.
    if (bDown && m_lpWindow && HandleDisplayKey(key))
    {
        pump.bKeyWasDisplay = true;
        if (nCode > 0)
        {
            m_abSwallowed[static_cast<size_t>(nCode)] = true;
        }
        return;
    }
    if (nCode > 0 && !bDown)
    {
        m_abSwallowed[static_cast<size_t>(nCode)] = false;
    }
    else if (nCode > 0 && !m_abSwallowed[static_cast<size_t>(nCode)])
    {
        // A tap shorter than a frame still counts as one frame down.
        m_abLatched[static_cast<size_t>(nCode)] = true;
    }
}

void CSdlHost::HandleWindowEvent(const SDL_WindowEvent& window, CPumpState& pump)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        m_bCloseRequested = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_bFocusLost = window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    default:
        break;
    }
    if (window.event != SDL_WINDOWEVENT_MOVED && window.event != SDL_WINDOWEVENT_ENTER &&
        window.event != SDL_WINDOWEVENT_LEAVE)
    {
        // Exposed, shown, restored, resized, focus changes: whatever the window system
        // did to the window, the next frame repaints all of it.
        m_bWholeFrameDue = true;
        pump.bResized = pump.bResized || window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    }
}

void CSdlHost::GetPadState(CPadState& state)
{
    state = CPadState{};
    if (!m_lpPads)
    {
        return;
    }
    m_lpPads->GetState(state);
    if (!m_lpWindow || SDL_GetKeyboardFocus() != m_lpWindow.get())
    {
        state = CPadState{}; // like the keyboard: nothing is down for a window in the back
    }
}

void CSdlHost::GetKeyboardState(CKeyboardState& state)
{
    state.fill(false);
    const CKeyboardState abLatched = m_abLatched;
    m_abLatched.fill(false);
    if (!m_lpWindow || SDL_GetKeyboardFocus() != m_lpWindow.get())
    {
        return; // not the foreground window: every key reads as up
    }
    state = abLatched;
    int nCount = 0;
    const Uint8* lpKeys = SDL_GetKeyboardState(&nCount);
    for (int i = 0; i < nCount; ++i)
    {
        if (lpKeys[i])
        {
            int nCode = ToScanCode(i);
            if (nCode > 0 && !m_abSwallowed[static_cast<size_t>(nCode)])
            {
                state[static_cast<size_t>(nCode)] = true;
            }
        }
    }
}

void CSdlHost::UpdatePointer(bool bMoved)
{
    const uint64_t nNow = SDL_GetTicks64();
    if (bMoved)
    {
        m_Pointer.OnMove(nNow);
    }
    const bool bShown = m_Pointer.IsShown(nNow);
    if (bShown != m_bPointerShown)
    {
        m_bPointerShown = bShown;
        SDL_ShowCursor(bShown ? SDL_ENABLE : SDL_DISABLE);
    }
}

void CSdlHost::HandleClick(int nX, int nY)
{
    // Only the menu over the still picture takes taps; a click in play means nothing, and a
    // few are plenty between two looks.
    constexpr size_t kMaxTaps = 8;
    if (!m_lpStill || !m_lpWindow || m_aTap.size() >= kMaxTaps)
    {
        return;
    }
    // Points to real pixels (a HiDPI window has more), then the frame's place in them, laid
    // out as the picture is presented.
    int nW = 0, nH = 0, nPixelW = 0, nPixelH = 0;
    SDL_GetWindowSize(m_lpWindow.get(), &nW, &nH);
    SDL_GetWindowSizeInPixels(m_lpWindow.get(), &nPixelW, &nPixelH);
    if (nW <= 0 || nH <= 0)
    {
        return;
    }
    const int nPx = static_cast<int>(static_cast<int64_t>(nX) * nPixelW / nW);
    const int nPy = static_cast<int>(static_cast<int64_t>(nY) * nPixelH / nH);
    const CDisplayLayout::EFit eFit =
        m_Settings.m_bFullscreen && !m_lpTexture ? m_Settings.m_eFit : CDisplayLayout::EFit::kWhole;
    int nScale = 0;
    const CDisplayLayout::CRect rc = CDisplayLayout::Place(nPixelW, nPixelH, eFit, nScale);
    if (rc.w <= 0 || rc.h <= 0 || nPx < rc.x || nPy < rc.y || nPx >= rc.x + rc.w ||
        nPy >= rc.y + rc.h)
    {
        return; // on the bars
    }
    m_aTap.emplace_back(static_cast<int>(static_cast<int64_t>(nPx - rc.x) * m_nFrameWidth / rc.w),
                        static_cast<int>(static_cast<int64_t>(nPy - rc.y) * m_nFrameHeight / rc.h));
}

bool CSdlHost::TakeTap(int& nX, int& nY)
{
    if (m_aTap.empty())
    {
        return false;
    }
    std::tie(nX, nY) = m_aTap.front();
    m_aTap.pop_front();
    return true;
}

int CSdlHost::ToScanCode(int nSdlScancode)
{
    return CKeys::FromSdl(nSdlScancode);
}

bool CSdlHost::IsInBackground() const
{
    return m_lpSettings->GetBool("Display", "PauseOnFocusLoss") && m_lpWindow && m_bShown &&
           (m_bFocusLost || (SDL_GetWindowFlags(m_lpWindow.get()) & SDL_WINDOW_MINIMIZED) != 0);
}
