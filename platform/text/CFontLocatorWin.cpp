#include "platform/text/CFontLocator.h"

#include "platform/store/CFileLocator.h"

// Windows has no Japanese Gothic face of the same metrics in every version: the program ships
// the desktop's face (IPAGothic) beside itself, cut to the characters the game draws as the web
// page's is, so it draws the same glyphs as everywhere else.
std::vector<CFontLocator::CCandidate> CFontLocator::Candidates(const std::vector<uint32_t>&)
{
    return {CCandidate{CFileLocator::GetExecutableDir() + "\\font\\starcatch-gothic.ttf", 0}};
}
