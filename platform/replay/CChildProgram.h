#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Another run of a program, started without a shell (each argument passed as it is, one
// argument however it is spelt), waited for a piece at a time so that the caller's window
// keeps answering meanwhile. A child still running when this object goes is ended.
class CChildProgram
{
  public:
    // The running program's own file: a child of it runs the same build.
    static std::string OwnPath();
    // Windows' command line of a program's path and its arguments, which the C runtime (and
    // CommandLineToArgvW) splits into the same ones again.
    static std::string CommandLine(const std::string& strProgram,
                                   const std::vector<std::string>& astrArg);

    CChildProgram() = default;
    ~CChildProgram();
    CChildProgram(const CChildProgram&) = delete;
    CChildProgram& operator=(const CChildProgram&) = delete;

    // Starts strProgram (a path, never looked up) with astrArg after its own name; the child
    // has the standard streams, the environment and the current directory of this one.
    bool Start(const std::string& strProgram, const std::vector<std::string>& astrArg,
               std::string& strError);
    // Waits at most nMilliseconds: true once the child has ended, its exit code in nCode (128
    // and the signal's number for one a signal ended).
    bool Wait(uint32_t nMilliseconds, int& nCode);
    // Asks the child to end at once (SIGTERM; on Windows the process is ended) and waits for
    // it; a child that does not end within a few seconds is killed.
    void Stop();
    bool IsRunning() const { return m_bRunning; }

  private:
    bool m_bRunning = false;
    int m_nExitCode = -1;
    intptr_t m_nProcess = 0; // the process id, or the Windows process handle
};
