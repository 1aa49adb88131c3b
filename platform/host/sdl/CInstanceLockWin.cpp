#include "platform/host/sdl/CInstanceLock.h"

#include "platform/store/CWinText.h"

#include <cstdint>
#include <windows.h>

// Windows' single copy, as the game always kept it there: a named mutex named after the
// program file's full path (each backslash made a plus sign, since a name may hold none), held
// for the life of the process and released by the system when it ends however it ends. A
// later copy finds the first's window by its class, restores it when minimised, brings it to
// the front and ends; the first copy has nothing to poll.
namespace
{
constexpr const wchar_t* kWindowClass = L"Starcatch";
constexpr DWORD kPollMs = 20;
constexpr size_t kMaxName = 200; // an object's name may hold MAX_PATH characters

std::string Fnv1a(const std::string& s)
{
    uint64_t h = 1469598103934665603ULL;
    for (char c : s)
    {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char acHex[17];
    std::snprintf(acHex, sizeof acHex, "%016llx", static_cast<unsigned long long>(h));
    return acHex;
}
} // namespace

CInstanceLock::~CInstanceLock()
{
    Release();
}

void CInstanceLock::Release()
{
    if (m_lpMutex)
    {
        CloseHandle(m_lpMutex);
        m_lpMutex = nullptr;
    }
}

std::string CInstanceLock::LockName(const std::string& strProgramPath)
{
    std::string s = strProgramPath;
    for (char& c : s)
    {
        c = c == '\\' ? '+' : c;
    }
    if (s.size() > kMaxName)
    {
        s = s.substr(s.size() - 180) + "-" + Fnv1a(strProgramPath);
    }
    return s;
}

std::string CInstanceLock::ProgramKey(const std::string&)
{
    std::wstring strPath(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, strPath.data(), static_cast<DWORD>(strPath.size()));
    if (n == 0 || n >= strPath.size())
    {
        return {};
    }
    strPath.resize(n);
    return CWinText::Utf8(strPath);
}

CInstanceLock::EResult CInstanceLock::Acquire(const std::string& strProgramPath,
                                              std::string& strError)
{
    if (strProgramPath.empty())
    {
        strError = "the program's own path cannot be read";
        return EResult::Unavailable;
    }
    HANDLE hMutex = CreateMutexW(nullptr, FALSE, CWinText::Wide(LockName(strProgramPath)).c_str());
    const DWORD nCreated = GetLastError();
    if (!hMutex)
    {
        strError = "the single-copy mutex: " + CWinText::ErrorText(nCreated);
        return EResult::Unavailable;
    }
    if (nCreated != ERROR_ALREADY_EXISTS)
    {
        m_lpMutex = hMutex;
        return EResult::Acquired;
    }
    CloseHandle(hMutex);
    // The first copy may not have shown its window yet: it has a second in all to show it and
    // to answer.
    const ULONGLONG nDeadline = GetTickCount64() + kRaiseTimeoutMs;
    DWORD nPid = 0;
    for (;;)
    {
        const ULONGLONG nNow = GetTickCount64();
        if (HWND hWnd = FindWindowW(kWindowClass, nullptr))
        {
            GetWindowThreadProcessId(hWnd, &nPid);
            const UINT nLeft = nNow < nDeadline ? static_cast<UINT>(nDeadline - nNow) : 1;
            DWORD_PTR nResult = 0;
            if (SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, nLeft, &nResult))
            {
                if (IsIconic(hWnd))
                {
                    ShowWindow(hWnd, SW_RESTORE);
                }
                SetForegroundWindow(hWnd);
                return EResult::OtherRunning;
            }
            break;
        }
        if (nNow >= nDeadline)
        {
            break;
        }
        Sleep(kPollMs);
    }
    strError = "Starcatch is already running (process " +
               (nPid ? std::to_string(nPid) : std::string("unknown")) + ") but does not answer";
    return EResult::NotAnswering;
}

bool CInstanceLock::PollRaiseRequest()
{
    return false; // the later copy raises the window itself
}
