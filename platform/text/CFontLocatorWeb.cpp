#include "platform/text/CFontLocator.h"

// The page preloads the desktop's face (IPAGothic, cut to the characters the game draws) to this
// place, so the browser draws the same glyphs at the same widths.
std::vector<CFontLocator::CCandidate> CFontLocator::Candidates(const std::vector<uint32_t>&)
{
    return {CCandidate{"/starcatch/font/starcatch-gothic.ttf", 0}};
}

std::string CFontLocator::MissingText()
{
    return "the page's font could not be loaded: reload the page";
}
