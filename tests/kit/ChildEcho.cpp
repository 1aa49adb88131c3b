// A child for the child-program tests: writes its arguments, one a line, to the file
// STARCATCH_CHILD_ECHO names; then, when STARCATCH_CHILD_HOLD names a file, waits until it
// exists (or until it is ended); ends with the code STARCATCH_CHILD_EXIT gives.
#include "platform/loop/CProgramArgs.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const CProgramArgs args(argc, argv);
    const char* lpEcho = std::getenv("STARCATCH_CHILD_ECHO");
    if (!lpEcho)
    {
        return 100;
    }
    {
        std::ofstream out(lpEcho, std::ios::binary);
        for (size_t i = 1; i < args.GetAll().size(); ++i)
        {
            out << args.GetAll()[i] << '\n';
        }
    }
    if (const char* lpHold = std::getenv("STARCATCH_CHILD_HOLD"))
    {
        // A safety net only: the test ends it, or makes the file, long before.
        for (int i = 0; i < 6000 && !std::filesystem::exists(lpHold); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    const char* lpExit = std::getenv("STARCATCH_CHILD_EXIT");
    return lpExit ? std::atoi(lpExit) : 0;
}
