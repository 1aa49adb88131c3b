#pragma once

#include "CHost.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class CInstanceLock;

// The desktop host: one borderless SDL2 window showing the 640 x 480 frame.
class CSdlHost : public CHost
{
  public:
    CSdlHost();
    ~CSdlHost() override;

    // Raise requests from later copies arrive through the lock's channel.
    void SetInstanceLock(CInstanceLock* lpLock) { m_lpLock = lpLock; }

    bool OpenWindow(const WindowOptions& options) override;
    void CloseWindow() override;
    bool PumpEvents() override;
    void GetKeyboardState(CKeyboardState& state) override;
    void Present(const CDIB32& frame) override;
    uint64_t GetTicks() override;
    void Sleep(uint32_t nMilliseconds) override;
    void ShowMessage(const std::string& strTitle, const std::string& strText) override;

    // Set-1 scan code (0x80 added for extended keys) of an SDL scancode, 0 when it has none.
    static int ToScanCode(int nSdlScancode);

  private:
    struct CWindowDeleter
    {
        void operator()(SDL_Window* p) const;
    };
    struct CRendererDeleter
    {
        void operator()(SDL_Renderer* p) const;
    };
    struct CTextureDeleter
    {
        void operator()(SDL_Texture* p) const;
    };

    bool m_bVideo = false;
    bool m_bCloseRequested = false;
    std::unique_ptr<SDL_Window, CWindowDeleter> m_lpWindow;
    std::unique_ptr<SDL_Renderer, CRendererDeleter> m_lpRenderer;
    std::unique_ptr<SDL_Texture, CTextureDeleter> m_lpTexture;
    CInstanceLock* m_lpLock = nullptr;
    CKeyboardState m_abLatched{}; // keys that went down since the last snapshot
};
