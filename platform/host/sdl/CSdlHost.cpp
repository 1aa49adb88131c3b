#include "platform/host/sdl/CSdlHost.h"

#include "platform/host/sdl/CDisplayLayout.h"
#include "platform/host/sdl/CInstanceLock.h"
#include "platform/host/sdl/CSdlDesktop.h"
#include "platform/host/sdl/CSdlPads.h"
#include "platform/input/CKeys.h"
#include "platform/loop/CAppWindow.h"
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
        std::fprintf(stderr, "starcatch: %s\n", strError.c_str());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The frame is one 640 x 480 copy: a plain window surface does it with the least work
    // (measured: 3 % of a core against 15 % through OpenGL on a machine without a GPU). A
    // user's own setting of the hint still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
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
    m_strSettingsPath = CDisplaySettings::DefaultPath();
    std::string strWarning;
    if (!m_Settings.Load(m_strSettingsPath, strWarning))
    {
        std::fprintf(stderr, "starcatch: %s\n", strWarning.c_str());
    }
    // Made at the kept size: a hidden window moved later is not always centred again.
    m_Settings.m_nScale = std::clamp(m_Settings.m_nScale, 1, MaxWindowScale());
    m_lpWindow.reset(SDL_CreateWindow(options.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.size_x * m_Settings.m_nScale,
                                      options.size_y * m_Settings.m_nScale, nFlags));
    if (!m_lpWindow)
    {
        std::fprintf(stderr, "starcatch: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    // Keys act only through the key map: no input method may swallow a press.
    SDL_StopTextInput();
    m_lpPads = std::make_unique<CSdlPads>();
    m_bSurfaceOk = SDL_GetWindowSurface(m_lpWindow.get()) != nullptr;
    if (!m_bSurfaceOk && !CreateRenderer())
    {
        return false;
    }
    ApplyDisplay();
    return true;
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

void CSdlHost::ApplyDisplay()
{
    // Resizing or a renderer would free the window surface the screen may be drawing in.
    LetGoOfFrameMemory();
    SDL_Window* lpWindow = m_lpWindow.get();
    if (m_Settings.m_bFullscreen)
    {
        SDL_SetWindowFullscreen(lpWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    }
    else
    {
        SDL_SetWindowFullscreen(lpWindow, 0);
        SDL_ShowCursor(SDL_ENABLE);
        m_Settings.m_nScale = std::clamp(m_Settings.m_nScale, 1, MaxWindowScale());
        SDL_SetWindowSize(lpWindow, m_nFrameWidth * m_Settings.m_nScale,
                          m_nFrameHeight * m_Settings.m_nScale);
        // SDL's "centred on display N" position: a mask with the display's index in it.
        const int nCentred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK) | DisplayIndex();
        SDL_SetWindowPosition(lpWindow, nCentred, nCentred);
    }
    // 1x in a window keeps the cheap copy into the window surface; every other size goes
    // through the renderer, which scales on the GPU where there is one.
    const bool bScaled = m_Settings.m_bFullscreen || m_Settings.m_nScale != 1;
    if (bScaled)
    {
        CreateRenderer();
    }
    else if (m_bSurfaceOk && m_lpRenderer)
    {
        m_lpTexture.reset();
        m_lpRenderer.reset();
    }
}

int CSdlHost::DisplayIndex() const
{
    const int n = m_lpWindow ? SDL_GetWindowDisplayIndex(m_lpWindow.get()) : 0;
    return n < 0 ? 0 : n;
}

int CSdlHost::MaxWindowScale() const
{
    SDL_Rect rc{};
    if (SDL_GetDisplayUsableBounds(DisplayIndex(), &rc) != 0)
    {
        return 1;
    }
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
        const int nScale = std::clamp(m_Settings.m_nScale + nScaleStep, 1, MaxWindowScale());
        if (nScale == m_Settings.m_nScale)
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
    std::string strError;
    if (!m_Settings.Save(m_strSettingsPath, strError) && !m_bSettingsReported)
    {
        m_bSettingsReported = true;
        std::fprintf(stderr, "starcatch: the display settings are not kept: %s\n",
                     strError.c_str());
    }
}

bool CSdlHost::HandleDisplayKey(const SDL_KeyboardEvent& key)
{
    const bool bAlt = (key.keysym.mod & KMOD_ALT) != 0;
    const int n = ToScanCode(key.keysym.scancode);
    if (n == CKeys::kF11 || (bAlt && (n == CKeys::kEnter || n == CKeys::kKeypadEnter)))
    {
        if (!key.repeat)
        {
            ChangeDisplay(0, true);
        }
        return true;
    }
    if (bAlt && (n == CKeys::kEquals || n == CKeys::kKeypadPlus || key.keysym.sym == SDLK_PLUS))
    {
        ChangeDisplay(+1, false);
        return true;
    }
    if (bAlt && (n == CKeys::kMinus || n == CKeys::kKeypadMinus))
    {
        ChangeDisplay(-1, false);
        return true;
    }
    return false;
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

bool CSdlHost::PumpEvents()
{
    ++m_nPumps;
    // Minimised, the game reads every key and pad as up anyway: the window system is asked
    // every third frame, which still sees a restore or a close within a tenth of a second.
    const bool bMinimised =
        m_lpWindow && (SDL_GetWindowFlags(m_lpWindow.get()) & SDL_WINDOW_MINIMIZED) != 0;
    SDL_Event ev;
    while ((!bMinimised || m_nPumps % 3 == 0) && SDL_PollEvent(&ev))
    {
        if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP)
        {
            const int nCode = ToScanCode(ev.key.keysym.scancode);
            // The display keys belong to the host: the game's key map never sees them.
            if (ev.type == SDL_KEYDOWN && m_lpWindow && HandleDisplayKey(ev.key))
            {
                if (nCode > 0)
                {
                    m_abSwallowed[static_cast<size_t>(nCode)] = true;
                }
                continue;
            }
            if (nCode > 0 && ev.type == SDL_KEYUP)
            {
                m_abSwallowed[static_cast<size_t>(nCode)] = false;
            }
            else if (nCode > 0 && !m_abSwallowed[static_cast<size_t>(nCode)])
            {
                // A tap shorter than a frame still counts as one frame down.
                m_abLatched[static_cast<size_t>(nCode)] = true;
            }
        }
        if (m_lpPads)
        {
            m_lpPads->HandleEvent(ev);
        }
        if (ev.type == SDL_QUIT ||
            (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE))
        {
            m_bCloseRequested = true;
        }
        if (ev.type == SDL_WINDOWEVENT && ev.window.event != SDL_WINDOWEVENT_MOVED &&
            ev.window.event != SDL_WINDOWEVENT_ENTER && ev.window.event != SDL_WINDOWEVENT_LEAVE)
        {
            // Exposed, shown, restored, resized, focus changes: whatever the window system
            // did to the window, the next frame repaints all of it.
            m_bWholeFrameDue = true;
        }
    }
    // A raise request can wait a third of a second: asking every frame would cost a system
    // call 30 times a second for something that happens almost never.
    if (m_lpLock && m_nPumps % 10 == 0 && m_lpLock->PollRaiseRequest() && m_lpWindow)
    {
        SDL_RestoreWindow(m_lpWindow.get());
        SDL_RaiseWindow(m_lpWindow.get());
    }
    return !m_bCloseRequested;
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

void CSdlHost::Present(const CDIB32& frame)
{
    if (!m_lpWindow)
    {
        return;
    }
    ShowOnFirstFrame();
    if (SDL_GetWindowFlags(m_lpWindow.get()) & SDL_WINDOW_MINIMIZED)
    {
        m_bWholeFrameDue = true;
        return; // nobody sees it: the game runs on, the window system is spared the frame
    }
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
        SDL_Surface* lpTarget = SDL_GetWindowSurface(m_lpWindow.get());
        if (!lpTarget)
        {
            return;
        }
        // The kit's pixels are XRGB8888; SDL converts if the window's format differs.
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> lpFrame(
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.GetPtr()),
                                               frame.GetWidth(), frame.GetHeight(), 32,
                                               frame.GetWidth() * 4, SDL_PIXELFORMAT_RGB888),
            SDL_FreeSurface);
        if (lpFrame)
        {
            SDL_BlitSurface(lpFrame.get(), nullptr, lpTarget, nullptr);
            if (SDL_UpdateWindowSurface(m_lpWindow.get()) == 0)
            {
                m_bWholeFrameDue = false;
            }
        }
        return;
    }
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
        CSdlDesktop::ShowMessage(strTitle, strText, m_bShown ? m_lpWindow.get() : nullptr);
    }
}

int CSdlHost::ToScanCode(int nSdlScancode)
{
    return CKeys::FromSdl(nSdlScancode);
}
