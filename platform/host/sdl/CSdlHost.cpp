#include "platform/host/sdl/CSdlHost.h"

#include "platform/host/sdl/CDisplayLayout.h"
#include "platform/host/sdl/CSdlDesktop.h"
#include "platform/host/sdl/CSdlPads.h"
#include "platform/loop/CAppWindow.h"
#include "platform/store/CMessageText.h"
#include "platform/surface/CDIB32.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

void CSdlHost::CWindowDeleter::operator()(SDL_Window* p) const
{
    SDL_DestroyWindow(p);
}
void CSdlHost::CRendererDeleter::operator()(SDL_Renderer* p) const
{
    SDL_DestroyRenderer(p);
}
void CSdlHost::CTextureDeleter::operator()(SDL_Texture* p) const
{
    SDL_DestroyTexture(p);
}

CSdlHost::CSdlHost()
{
    // The clock must work before the window exists (the frame timer is set up first).
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    m_OwnSettings.SetWritable(false);
}

CSdlHost::~CSdlHost()
{
    CloseWindow();
    SDL_Quit();
}

bool CSdlHost::InitVideo(std::string& strError)
{
    if (m_bVideo)
    {
        return true;
    }
    // Without a display SDL would fall back to its offscreen or dummy driver and run the game
    // unseen, holding the single-copy lock. Those run only when the user chose them.
    const char* lpChosen = std::getenv("SDL_VIDEODRIVER");
    if (!lpChosen || !*lpChosen)
    {
        std::string strDrivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        {
            const std::string strName = SDL_GetVideoDriver(i);
            if (strName != "offscreen" && strName != "dummy" && strName != "evdev")
            {
                strDrivers += (strDrivers.empty() ? "" : ",") + strName;
            }
        }
        if (!CSdlDesktop::HasDisplay(strError))
        {
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, strDrivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        strError = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_bVideo = true;
    return true;
}

bool CSdlHost::CheckDisplay(std::string& strError)
{
    if (!InitVideo(strError))
    {
        return false;
    }
    // The window class is read from the environment when video starts, which OpenWindow
    // does with the game's options; this was only a look.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_bVideo = false;
    m_bDisplayFound = true;
    return true;
}

bool CSdlHost::OpenWindow(const WindowOptions& options)
{
    // The window class names the game to the desktop (task bars group and name by it).
    CSdlDesktop::SetWindowClass(options.classname);
    SDL_SetHintWithPriority(SDL_HINT_APP_NAME, options.caption.c_str(), SDL_HINT_DEFAULT);
    std::string strError;
    if (!InitVideo(strError))
    {
        return CannotOpen(strError);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Every size is drawn by the kit into a plain window surface: the least work without a
    // GPU (measured: 3 % of a core against 15 % through OpenGL for 1x). A user's own setting
    // of the hint still wins: SDL then shows the same surface through a renderer of its own.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const char* lpQuality = std::getenv("SDL_RENDER_SCALE_QUALITY");
    if (lpQuality && *lpQuality)
    {
        std::fputs("starcatch: SDL_RENDER_SCALE_QUALITY is not used: the game scales its own "
                   "picture (sharp at whole scales, smooth only where it fits by aspect)\n",
                   stderr);
    }
    // Hidden until the first frame: a game that cannot start shows its message box alone,
    // not over an empty black window. HiDPI screens get their real pixels when scaled.
    Uint32 nFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.IsBorderless())
    {
        nFlags |= SDL_WINDOW_BORDERLESS;
    }
    m_bShown = false;
    m_nFrameWidth = options.size_x;
    m_nFrameHeight = options.size_y;
    m_Settings.Read(*m_lpSettings);
    m_nSettingsSeen = m_lpSettings->GetChangeCount();
    m_astrKeysSeen = m_lpSettings->GetKeyLines();
    // With nothing saved, the first window takes a good share of the screen (in real pixels:
    // the usable area is counted in them on X).
    const CDisplayLayout::CRect rcUsable = UsableArea();
    if (!m_Settings.m_bScaleSaved)
    {
        m_Settings.m_nScale = CDisplayLayout::FirstWindowScale(rcUsable.w, rcUsable.h);
    }
    // Made at the kept size and place: a hidden window moved later is not always placed again.
    m_nScale = std::clamp(m_Settings.m_nScale, 1, MaxWindowScale());
    const CDisplayLayout::CRect rcWindow =
        CDisplayLayout::Centre(rcUsable, options.size_x * m_nScale, options.size_y * m_nScale);
    m_lpWindow.reset(SDL_CreateWindow(options.caption.c_str(), rcWindow.x, rcWindow.y, rcWindow.w,
                                      rcWindow.h, nFlags));
    if (!m_lpWindow)
    {
        return CannotOpen(std::string("cannot create the window: ") + SDL_GetError());
    }
    // Keys act only through the key map: no input method may swallow a press.
    SDL_StopTextInput();
    // The typed text tells the display keys' meaning where key codes cannot (the number row).
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
    m_lpPads = std::make_unique<CSdlPads>();
    m_bSurfaceOk = SDL_GetWindowSurface(m_lpWindow.get()) != nullptr;
    if (!m_bSurfaceOk && !CreateRenderer())
    {
        return false;
    }
    ApplyDisplay();
    return true;
}

bool CSdlHost::CannotOpen(const std::string& strWhy)
{
    // Started from a menu, the player sees no standard error.
    std::fprintf(stderr, "starcatch: %s\n", strWhy.c_str());
    ShowMessage("Starcatch", "Starcatch cannot start:\n" + strWhy);
    return false;
}

bool CSdlHost::CreateRenderer()
{
    if (m_lpRenderer)
    {
        return true;
    }
    m_lpRenderer.reset(SDL_CreateRenderer(m_lpWindow.get(), -1, 0));
    if (!m_lpRenderer)
    {
        std::fprintf(stderr, "starcatch: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    m_lpTexture.reset(SDL_CreateTexture(m_lpRenderer.get(), SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, m_nFrameWidth,
                                        m_nFrameHeight));
    if (!m_lpTexture)
    {
        std::fprintf(stderr, "starcatch: cannot create the frame texture: %s\n", SDL_GetError());
        m_lpRenderer.reset();
        return false;
    }
    SDL_SetTextureScaleMode(m_lpTexture.get(), SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(m_lpRenderer.get(), 0, 0, 0, 255);
    return true;
}

uint32_t* CSdlHost::GetFrameMemory(int nWidth, int nHeight)
{
    if (m_lpBoundPixels || m_lpTexture || !m_bSurfaceOk || !m_lpWindow)
    {
        return m_lpTexture ? nullptr : m_lpBoundPixels;
    }
    // Only a surface laid out as the kit's pixels: XRGB8888, rows packed, the frame's size.
    SDL_Surface* lpSurface = SDL_GetWindowSurface(m_lpWindow.get());
    if (lpSurface && lpSurface->format->format == SDL_PIXELFORMAT_RGB888 &&
        lpSurface->w == nWidth && lpSurface->h == nHeight && lpSurface->pitch == nWidth * 4 &&
        !SDL_MUSTLOCK(lpSurface))
    {
        m_lpBoundPixels = static_cast<uint32_t*>(lpSurface->pixels);
    }
    return m_lpBoundPixels;
}

void CSdlHost::LetGoOfFrameMemory()
{
    ReleaseFrameMemory();
    m_lpBoundPixels = nullptr;
    m_bWholeFrameDue = true;
}

bool CSdlHost::IsWindowShown() const
{
    return m_lpWindow && (SDL_GetWindowFlags(m_lpWindow.get()) & SDL_WINDOW_SHOWN) != 0;
}

void CSdlHost::ShowOnFirstFrame()
{
    if (!m_bShown && m_lpWindow)
    {
        m_bShown = true;
        SDL_ShowWindow(m_lpWindow.get());
        SDL_RaiseWindow(m_lpWindow.get());
    }
}

void CSdlHost::CloseWindow()
{
    LetGoOfFrameMemory();
    m_lpLastFrame = nullptr;
    m_lpScratch.reset();
    m_lpPads.reset();
    m_lpTexture.reset();
    m_lpRenderer.reset();
    m_lpWindow.reset();
    if (m_bVideo)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_bVideo = false;
    }
}

void CSdlHost::Present(const CDIB32& frame)
{
    if (!m_lpWindow)
    {
        return;
    }
    ShowOnFirstFrame();
    if (m_lpStill && &frame != m_lpStill.get())
    {
        m_lpStill.reset(); // the game goes on: its frame replaces the still picture whole
        m_bWholeFrameDue = true;
        m_aTap.clear();
    }
    m_lpLastFrame = &frame;
    if (SDL_GetWindowFlags(m_lpWindow.get()) & SDL_WINDOW_MINIMIZED)
    {
        m_bWholeFrameDue = true;
        return; // nobody sees it: the game runs on, the window system is spared the frame
    }
    TakeBackStaleSurface();
    if (!m_bWholeFrameDue)
    {
        // Only what changed goes to the window system; a frame like the last, nothing at all.
        m_aUpdate.clear();
        for (const CRect& rc : frame.GetChanged())
        {
            m_aUpdate.push_back(SDL_Rect{rc.left, rc.top, rc.Width(), rc.Height()});
        }
        if (m_aUpdate.empty())
        {
            return;
        }
    }
    if (!m_lpTexture && m_lpBoundPixels && frame.GetPtr() == m_lpBoundPixels)
    {
        // Drawn straight into the window's surface: only the update is left. SDL refuses it
        // when the surface has gone stale (a resize); the pixels are then taken back before
        // SDL lets go of the old surface, and shown the ordinary way.
        const int nResult = m_bWholeFrameDue
                                ? SDL_UpdateWindowSurface(m_lpWindow.get())
                                : SDL_UpdateWindowSurfaceRects(m_lpWindow.get(), m_aUpdate.data(),
                                                               static_cast<int>(m_aUpdate.size()));
        if (nResult == 0)
        {
            m_bWholeFrameDue = false;
            return;
        }
        LetGoOfFrameMemory();
    }
    if (!m_lpTexture)
    {
        PresentToSurface(frame);
        return;
    }
    PresentToTexture(frame);
}

void CSdlHost::TakeBackStaleSurface()
{
    if (m_lpBoundPixels && !m_lpTexture)
    {
        // A resized window's surface is stale: SDL frees it at the next SDL_GetWindowSurface.
        // Its pixels are taken back now, before a frame with nothing to send could skip the
        // update that would have said so.
        int nW = 0, nH = 0;
        SDL_GetWindowSizeInPixels(m_lpWindow.get(), &nW, &nH);
        if (nW != m_nFrameWidth || nH != m_nFrameHeight)
        {
            LetGoOfFrameMemory();
        }
    }
}

void CSdlHost::PresentToTexture(const CDIB32& frame)
{
    if (m_bWholeFrameDue)
    {
        SDL_UpdateTexture(m_lpTexture.get(), nullptr, frame.GetPtr(), frame.GetWidth() * 4);
    }
    else
    {
        for (const SDL_Rect& rc : m_aUpdate)
        {
            SDL_UpdateTexture(
                m_lpTexture.get(), &rc,
                frame.GetPtr() + static_cast<size_t>(rc.y) * static_cast<size_t>(frame.GetWidth()) +
                    static_cast<size_t>(rc.x),
                frame.GetWidth() * 4);
        }
    }
    // The renderer redraws the whole target each time: the texture is what is kept.
    m_bWholeFrameDue = false;
    // Real pixels, not window points: on HiDPI screens the drawable is larger.
    int nOutW = 0, nOutH = 0;
    SDL_GetRendererOutputSize(m_lpRenderer.get(), &nOutW, &nOutH);
    int nScale = 0;
    const CDisplayLayout::CRect rc = CDisplayLayout::Place(nOutW, nOutH, nScale);
    const SDL_Rect dst{rc.x, rc.y, rc.w, rc.h};
    SDL_RenderClear(m_lpRenderer.get());
    SDL_RenderCopy(m_lpRenderer.get(), m_lpTexture.get(), nullptr, &dst);
    SDL_RenderPresent(m_lpRenderer.get());
}

void CSdlHost::PresentToSurface(const CDIB32& frame)
{
    SDL_Surface* lpTarget = SDL_GetWindowSurface(m_lpWindow.get());
    if (!lpTarget || lpTarget->w <= 0 || lpTarget->h <= 0)
    {
        return;
    }
    // The full screen fits as the player chose; a window is always its whole scale.
    const CDisplayLayout::EFit eFit =
        m_Settings.m_bFullscreen ? m_Settings.m_eFit : CDisplayLayout::EFit::kWhole;
    int nScale = 0;
    const CDisplayLayout::CRect rcPlace =
        CDisplayLayout::Place(lpTarget->w, lpTarget->h, eFit, nScale);
    if (!(rcPlace == m_Scaler.GetPlacement()))
    {
        m_bWholeFrameDue = true;
    }
    m_Scaler.SetPlacement(frame.GetWidth(), frame.GetHeight(), rcPlace);
    // The kit's pixels are XRGB8888; a window of another format is drawn through a copy of
    // that format, which SDL converts.
    const bool bDirect = (lpTarget->format->format == SDL_PIXELFORMAT_RGB888 ||
                          lpTarget->format->format == SDL_PIXELFORMAT_ARGB8888) &&
                         !SDL_MUSTLOCK(lpTarget) && lpTarget->pitch % 4 == 0;
    SDL_Surface* lpDraw = lpTarget;
    if (!bDirect)
    {
        if (!m_lpScratch || m_lpScratch->w != lpTarget->w || m_lpScratch->h != lpTarget->h)
        {
            m_lpScratch = {SDL_CreateRGBSurfaceWithFormat(0, lpTarget->w, lpTarget->h, 32,
                                                          SDL_PIXELFORMAT_RGB888),
                           SDL_FreeSurface};
            m_bWholeFrameDue = true;
        }
        if (!m_lpScratch)
        {
            return;
        }
        lpDraw = m_lpScratch.get();
    }
    const CFrameScaler::CPixels target{static_cast<uint32_t*>(lpDraw->pixels), lpDraw->pitch / 4,
                                       lpDraw->w, lpDraw->h};
    m_aUpdate.clear();
    if (m_bWholeFrameDue)
    {
        m_Scaler.ClearBars(target);
        m_Scaler.Draw(frame.GetPtr(), frame.GetWidth(), {0, 0, frame.GetWidth(), frame.GetHeight()},
                      target, true);
        m_aUpdate.push_back(SDL_Rect{0, 0, lpDraw->w, lpDraw->h});
    }
    else
    {
        for (const CRect& rc : frame.GetChanged())
        {
            const CDisplayLayout::CRect rcOut =
                m_Scaler.Draw(frame.GetPtr(), frame.GetWidth(),
                              {rc.left, rc.top, rc.Width(), rc.Height()}, target);
            if (rcOut.w > 0 && rcOut.h > 0)
            {
                m_aUpdate.push_back(SDL_Rect{rcOut.x, rcOut.y, rcOut.w, rcOut.h});
            }
        }
    }
    if (!bDirect)
    {
        for (SDL_Rect rc : m_aUpdate)
        {
            SDL_Rect rcTo = rc;
            SDL_BlitSurface(lpDraw, &rc, lpTarget, &rcTo);
        }
    }
    if (m_aUpdate.empty() || SDL_UpdateWindowSurfaceRects(m_lpWindow.get(), m_aUpdate.data(),
                                                          static_cast<int>(m_aUpdate.size())) == 0)
    {
        m_bWholeFrameDue = false;
    }
}

void CSdlHost::PresentLastFrame()
{
    if (m_lpLastFrame && m_lpWindow && !m_lpBoundPixels && !m_lpTexture)
    {
        m_bWholeFrameDue = true;
        if (!(SDL_GetWindowFlags(m_lpWindow.get()) & SDL_WINDOW_MINIMIZED))
        {
            PresentToSurface(*m_lpLastFrame);
        }
    }
}

bool CSdlHost::TakeNewSlotRequest()
{
    const bool b = m_bNewSlotDue;
    m_bNewSlotDue = false;
    return b;
}

uint64_t CSdlHost::GetTicks()
{
    return SDL_GetTicks64();
}

void CSdlHost::Sleep(uint32_t nMilliseconds)
{
    SDL_Delay(nMilliseconds);
}

void CSdlHost::ShowMessage(const std::string& strTitle, const std::string& strText)
{
    if (m_bVideo || m_bDisplayFound)
    {
        // A window not yet shown is no parent: the box stands alone.
        CSdlDesktop::ShowMessage(strTitle, CMessageText::ForBox(strText),
                                 m_bShown ? m_lpWindow.get() : nullptr);
    }
}

void CSdlHost::ShowTrouble(const std::string& strText)
{
    if (!CSdlDesktop::HasStandardError())
    {
        ShowMessage("Starcatch", strText);
    }
}

bool CSdlHost::WaitEvents()
{
    // A later copy's raise request comes through the lock, not as an event: waking a few times
    // a second answers it well within its wait, at no cost worth counting.
    constexpr int kLockWakeMs = 250;
    // SDL would poll the pads every millisecond while it waits; they are read here instead,
    // a frame's time apart, and only when a button can end the pause.
    constexpr int kPadWakeMs = 33;
    const bool bPads = m_lpPads && m_lpPads->GetCount() > 0 && !IsInBackground();
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_WaitEventTimeout(nullptr, bPads ? kPadWakeMs : kLockWakeMs);
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "1");
    m_bWaiting = true;
    const bool bOpen = PumpEvents();
    m_bWaiting = false;
    if (m_lpStill && m_bWholeFrameDue)
    {
        Present(*m_lpStill); // exposed, restored, resized: shown again
    }
    return bOpen;
}

void CSdlHost::PresentStill(const CDIB32& picture)
{
    // The pause menu shows each change it made at once: the display follows it first.
    FollowSettings();
    // The screen may draw in the window's own surface: its pixels go back to it first, so the
    // still picture covers the window without touching the game's frame.
    LetGoOfFrameMemory();
    m_lpStill = std::make_unique<CDIB32>(picture);
    Present(*m_lpStill);
}
