#include "platform/text/CFontLocator.h"

#include "platform/store/CFileLocator.h"

// Windows has no Japanese Gothic face of the same metrics in every version: the program ships
// the desktop's face (IPAGothic) beside itself, so it draws the same glyphs as everywhere else.
std::vector<CFontLocator::CCandidate> CFontLocator::Candidates(const std::vector<uint32_t>&)
{
    return {CCandidate{CFileLocator::GetExecutableDir() + "\\font\\ipag.ttf", 0}};
}
