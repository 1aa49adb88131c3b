#include "platform/text/CFontLocator.h"

#include "platform/store/CFileLocator.h"

namespace
{
std::string FacePath()
{
    return CFileLocator::GetExecutableDir() + "\\font\\ipag.ttf";
}
} // namespace

// Windows has no Japanese Gothic face of the same metrics in every version: the program ships
// the desktop's face (IPAGothic) beside itself, so it draws the same glyphs as everywhere else.
std::vector<CFontLocator::CCandidate> CFontLocator::Candidates(const std::vector<uint32_t>&)
{
    return {CCandidate{FacePath(), 0}};
}

std::string CFontLocator::MissingText()
{
    return "the font file " + FacePath() +
           " cannot be read: unpack the whole zip again, or install Starcatch again";
}
