#include "platform/replay/CChildProgram.h"

#include "platform/store/CWinText.h"

#include <windows.h>

// A child on Windows: CreateProcessW with the program's own path (never searched for) and a
// command line its C runtime splits into the same arguments.

namespace
{
constexpr DWORD kStopWaitMs = 5000;

HANDLE Handle(intptr_t n)
{
    return reinterpret_cast<HANDLE>(n);
}
} // namespace

std::string CChildProgram::OwnPath()
{
    std::wstring strBuf(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, strBuf.data(), static_cast<DWORD>(strBuf.size()));
    if (n == 0 || n >= strBuf.size())
    {
        return {};
    }
    strBuf.resize(n);
    return CWinText::Utf8(strBuf);
}

CChildProgram::~CChildProgram()
{
    Stop();
}

bool CChildProgram::Start(const std::string& strProgram, const std::vector<std::string>& astrArg,
                          std::string& strError)
{
    std::wstring strLine = CWinText::Wide(CommandLine(strProgram, astrArg));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // No handle of ours is inherited: the child opens what it needs itself.
    if (!CreateProcessW(CWinText::Wide(strProgram).c_str(), strLine.data(), nullptr, nullptr, FALSE,
                        0, nullptr, nullptr, &si, &pi))
    {
        strError = "cannot start " + strProgram + ": " + CWinText::ErrorText(GetLastError());
        return false;
    }
    CloseHandle(pi.hThread);
    m_nProcess = reinterpret_cast<intptr_t>(pi.hProcess);
    m_bRunning = true;
    return true;
}

bool CChildProgram::Wait(uint32_t nMilliseconds, int& nCode)
{
    if (m_bRunning)
    {
        if (WaitForSingleObject(Handle(m_nProcess), nMilliseconds) == WAIT_TIMEOUT)
        {
            return false;
        }
        DWORD nExit = 0;
        m_nExitCode = GetExitCodeProcess(Handle(m_nProcess), &nExit) ? static_cast<int>(nExit) : -1;
        CloseHandle(Handle(m_nProcess));
        m_nProcess = 0;
        m_bRunning = false;
    }
    nCode = m_nExitCode;
    return true;
}

void CChildProgram::Stop()
{
    if (!m_bRunning)
    {
        return;
    }
    // Ended outright: what is started here (a replay) writes nothing.
    TerminateProcess(Handle(m_nProcess), 1);
    int nCode = 0;
    Wait(kStopWaitMs, nCode);
    if (m_bRunning)
    {
        CloseHandle(Handle(m_nProcess)); // it may end later; it is not ours to wait for
        m_nProcess = 0;
        m_bRunning = false;
    }
}
