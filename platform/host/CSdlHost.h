#pragma once

#include "CHost.h"

#include <memory>
#include <string>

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

    // Whether a window can be opened at all, before the game takes its single-copy lock:
    // false with the reason when there is no display.
    bool CheckDisplay(std::string& strError);
    // True once the window is on the screen: it is shown with the first frame.
    bool IsWindowShown() const;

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
    bool InitVideo(std::string& strError);
    void ShowOnFirstFrame();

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
    bool m_bShown = false;
    std::unique_ptr<SDL_Window, CWindowDeleter> m_lpWindow;
    std::unique_ptr<SDL_Renderer, CRendererDeleter> m_lpRenderer;
    std::unique_ptr<SDL_Texture, CTextureDeleter> m_lpTexture;
    CInstanceLock* m_lpLock = nullptr;
    CKeyboardState m_abLatched{}; // keys that went down since the last snapshot
};
