// The game in a web page. With "--test" first (the page's test mode) it is the headless
// runner instead: a key script on a virtual clock, writing the same trace as on the desktop.
#include "Starcatch/CStarcatch.h"
#include "platform/host/browser/CBrowserHost.h"
#include "tools/headless/CHeadlessRunner.h"

#include <emscripten.h>
#include <string>
#include <sys/stat.h>
#include <vector>

EM_JS(void, StarcatchEnded, (int nCode), { Module.starcatchEnded(nCode); });

int main(int argc, char** argv)
{
    std::vector<std::string> astrArg(argv + 1, argv + argc);
    int nCode;
    if (!astrArg.empty() && astrArg[0] == "--test")
    {
        astrArg.erase(astrArg.begin());
        umask(022); // as the browser host does: the runtime's own mask is 0777
        nCode = CHeadlessRunner::Main(astrArg);
    }
    else
    {
        CBrowserHost host;
        nCode = CStarcatch::Run(host);
    }
    StarcatchEnded(nCode);
    return nCode;
}
