// The game without a window: replays a key script and traces every frame.
#include "platform/loop/CProgramArgs.h"
#include "platform/loop/CStdStreams.h"
#include "tools/headless/CHeadlessRunner.h"

int main(int argc, char** argv)
{
    CStdStreams::OpenClosed();
    const CProgramArgs args(argc, argv);
    std::vector<std::string> astrArg = args.GetAll();
    if (!astrArg.empty())
    {
        astrArg.erase(astrArg.begin()); // the program's own name
    }
    return CHeadlessRunner::Main(astrArg);
}
