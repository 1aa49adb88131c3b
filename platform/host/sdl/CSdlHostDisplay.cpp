#include "platform/host/sdl/CSdlHost.h"

#include "platform/host/sdl/CDisplayKeys.h"
#include "platform/host/sdl/CDisplayLayout.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <string>

// The host's display modes: the window's scale, full screen, the display keys, the usable
// area watched once a second.

void CSdlHost::ApplyDisplay()
{
    // Resizing frees the window surface the screen may be drawing in.
    LetGoOfFrameMemory();
    SDL_Window* lpWindow = m_lpWindow.get();
    if (m_Settings.m_bFullscreen)
    {
        SDL_SetWindowFullscreen(lpWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        SDL_SetWindowFullscreen(lpWindow, 0);
        // The chosen scale stays chosen: a smaller screen only shows a smaller one for now.
        m_nScale = std::clamp(m_Settings.m_nScale, 1, MaxWindowScale());
        const CDisplayLayout::CRect rc = CDisplayLayout::Centre(
            UsableArea(), m_nFrameWidth * m_nScale, m_nFrameHeight * m_nScale);
        SDL_SetWindowSize(lpWindow, rc.w, rc.h);
        SDL_SetWindowPosition(lpWindow, rc.x, rc.y);
    }
    // Only a driver without a window surface draws through a renderer, made once, before the
    // window is first placed: making one later may make the window anew where it was.
    if (!m_bSurfaceOk)
    {
        CreateRenderer();
    }
    m_bWholeFrameDue = true;
    m_bNewSlotDue = true;
}

CDisplayLayout::CRect CSdlHost::UsableArea() const
{
    SDL_Rect rc{};
    if (SDL_GetDisplayUsableBounds(DisplayIndex(), &rc) != 0 || rc.w <= 0 || rc.h <= 0)
    {
        return {0, 0, m_nFrameWidth, m_nFrameHeight};
    }
    return {rc.x, rc.y, rc.w, rc.h};
}

int CSdlHost::DisplayIndex() const
{
    const int n = m_lpWindow ? SDL_GetWindowDisplayIndex(m_lpWindow.get()) : 0;
    return n < 0 ? 0 : n;
}

int CSdlHost::MaxWindowScale() const
{
    const CDisplayLayout::CRect rc = UsableArea();
    return CDisplayLayout::MaxWindowScale(rc.w, rc.h);
}

void CSdlHost::ChangeDisplay(int nScaleStep, bool bToggleFullscreen)
{
    if (bToggleFullscreen)
    {
        m_Settings.m_bFullscreen = !m_Settings.m_bFullscreen;
    }
    else if (!m_Settings.m_bFullscreen)
    {
        // A step from the scale shown: on a smaller screen the first Alt+Minus shrinks.
        const int nScale = std::clamp(m_nScale + nScaleStep, 1, MaxWindowScale());
        if (nScale == m_nScale)
        {
            return;
        }
        m_Settings.m_nScale = nScale;
    }
    else
    {
        return; // the window's size means nothing while the screen is filled
    }
    ApplyDisplay();
    PresentLastFrame();
    std::string strError;
    if (!m_Settings.Save(*m_lpSettings, strError) && !m_bSettingsReported)
    {
        m_bSettingsReported = true;
        std::fprintf(stderr, "starcatch: the display settings are not kept: %s\n",
                     strError.c_str());
    }
}

void CSdlHost::FollowSettings()
{
    const unsigned nChanges = m_lpSettings->GetChangeCount();
    if (nChanges == m_nSettingsSeen)
    {
        return;
    }
    m_nSettingsSeen = nChanges;
    if (m_lpSettings->GetKeyLines() != m_astrKeysSeen)
    {
        m_astrKeysSeen = m_lpSettings->GetKeyLines();
        ++m_nKeyBindingsVersion;
    }
    // The display keys' own changes are already shown: only another's is applied.
    CDisplaySettings chosen = m_Settings;
    chosen.Read(*m_lpSettings);
    if (chosen.m_nScale == m_Settings.m_nScale &&
        chosen.m_bFullscreen == m_Settings.m_bFullscreen && chosen.m_eFit == m_Settings.m_eFit)
    {
        return;
    }
    m_Settings = chosen;
    if (m_lpWindow)
    {
        ApplyDisplay();
        PresentLastFrame();
    }
}

bool CSdlHost::HandleDisplayKey(const SDL_KeyboardEvent& key)
{
    switch (CDisplayKeys::FromKey(key.keysym.scancode, key.keysym.sym,
                                  (key.keysym.mod & KMOD_ALT) != 0))
    {
    case CDisplayKeys::EAction::kFullscreen:
        if (!key.repeat)
        {
            ChangeDisplay(0, true);
        }
        return true;
    case CDisplayKeys::EAction::kLarger:
        ChangeDisplay(+1, false);
        return true;
    case CDisplayKeys::EAction::kSmaller:
        ChangeDisplay(-1, false);
        return true;
    case CDisplayKeys::EAction::kNone:
        break;
    }
    return false;
}

void CSdlHost::WatchScreen()
{
    const uint64_t nNow = SDL_GetTicks64();
    if (!m_lpWindow || !m_Watcher.IsDue(nNow))
    {
        return;
    }
    if (m_Watcher.Update(nNow, UsableArea()) && !m_Settings.m_bFullscreen)
    {
        // A window that no longer fits steps down; one that fits again steps back up to the
        // chosen scale. Either way it is centred on the new area. Nothing is saved.
        ApplyDisplay();
        PresentLastFrame();
    }
}
