// console_launch.exe PROGRAM [ARGS...]: starts PROGRAM as a command prompt starts a windows-
// subsystem program (in a console of the launcher's own, with no standard handles given), then
// prints what the console shows and exits with PROGRAM's exit code.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
    {
        std::fputs("usage: console_launch PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    // A console of its own, with a screen to read back (Wine's console for a program started
    // from a pipe has none).
    FreeConsole();
    if (!AllocConsole())
    {
        std::fprintf(stderr, "console_launch: no console: error %lu\n", GetLastError());
        return 2;
    }
    std::wstring strCommand;
    for (int i = 1; i < argc; ++i)
    {
        strCommand += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES; // and none given
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &start, &process))
    {
        std::fprintf(stderr, "console_launch: cannot start: error %lu\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD nExit = 2;
    GetExitCodeProcess(process.hProcess, &nExit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    HANDLE hScreen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (hScreen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(hScreen, &info))
    {
        std::fprintf(stderr, "console_launch: the console cannot be read: error %lu\n",
                     GetLastError());
        return 2;
    }
    for (SHORT y = 0; y < info.dwCursorPosition.Y; ++y)
    {
        std::wstring strLine(static_cast<size_t>(info.dwSize.X), L' ');
        DWORD n = 0;
        ReadConsoleOutputCharacterW(hScreen, strLine.data(), static_cast<DWORD>(strLine.size()),
                                    COORD{0, y}, &n);
        strLine.resize(n);
        strLine.erase(strLine.find_last_not_of(L' ') + 1);
        std::printf("%ls\n", strLine.c_str());
    }
    CloseHandle(hScreen);
    return static_cast<int>(nExit);
}
