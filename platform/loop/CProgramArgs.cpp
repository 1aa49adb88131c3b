#include "platform/loop/CProgramArgs.h"

// A POSIX system hands the arguments over as they were given: UTF-8 on every desktop.
CProgramArgs::CProgramArgs(int argc, char** argv) : m_astrArg(argv, argv + argc)
{
    Point();
}
