#pragma once

#include <cstdint>
#include <string>

// The window as the game asks for it. Style bits are the Windows ones the game was written
// with: WS_SYSMENU | WS_MINIMIZEBOX without WS_CAPTION means a borderless window.
struct WindowOptions
{
    static constexpr uint32_t kCaption = 0x00C00000;
    static constexpr uint32_t kSysMenu = 0x00080000;
    static constexpr uint32_t kThickFrame = 0x00040000;
    static constexpr uint32_t kMinimizeBox = 0x00020000;
    static constexpr uint32_t kMaximizeBox = 0x00010000;

    std::string caption = "CAppWindow";
    std::string classname = "CAppWindow";
    int size_x = 640;
    int size_y = 480;
    uint32_t style = kCaption | kSysMenu | kMinimizeBox;

    bool IsBorderless() const { return (style & kCaption) == 0 && (style & kThickFrame) == 0; }
};

// The application the game runs in; RunMain is the whole game.
class CAppRunner
{
  public:
    CAppRunner() = default;
    CAppRunner(const CAppRunner&) = delete;
    CAppRunner& operator=(const CAppRunner&) = delete;
    virtual ~CAppRunner() = default;
    virtual void RunMain() = 0;
};

// The main window: fills its options, has the host open the window, runs RunMain on the same
// thread and closes the window when it returns.
class CAppWindow
{
  public:
    CAppWindow() = default;
    CAppWindow(const CAppWindow&) = delete;
    CAppWindow& operator=(const CAppWindow&) = delete;
    virtual ~CAppWindow() = default;

    // Returns the process exit code: 0, or non-zero when the window or the game failed.
    int Run();

    // Handles waiting window events; false once the window was asked to close.
    bool PumpMessages();

    // The application running the current thread (there is only one).
    static CAppWindow* GetMyApp() { return s_lpRunning; }

    // A failure the game cannot go on from: the run ends with this exit code.
    void SetExitCode(int nCode) { m_nExitCode = nCode; }

  protected:
    virtual int FillWindowOptions(WindowOptions& /*options*/) { return 0; }
    virtual void RunMain() = 0;

  private:
    int m_nExitCode = 0;
    static inline CAppWindow* s_lpRunning = nullptr;
};
