// The game without a window: replays a key script and traces every frame.
#include "platform/loop/CStdStreams.h"
#include "tools/headless/CHeadlessRunner.h"

int main(int argc, char** argv)
{
    CStdStreams::OpenClosed();
    return CHeadlessRunner::Main(CStdStreams::Arguments(argc, argv));
}
