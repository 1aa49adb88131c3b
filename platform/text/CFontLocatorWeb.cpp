#include "platform/text/CFontLocator.h"

// The page preloads the face the desktop finds (IPAGothic, unchanged) to this place, so the
// browser draws the same glyphs at the same widths.
std::vector<CFontLocator::CCandidate> CFontLocator::Candidates(const std::vector<uint32_t>&)
{
    return {CCandidate{"/starcatch/font/ipag.ttf", 0}};
}

void CFontLocator::Release() {}
