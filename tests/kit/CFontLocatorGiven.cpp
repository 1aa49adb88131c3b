#include "platform/text/CFontLocator.h"

#include <cstdlib>

// The face the test names in STARCATCH_FONT_FILE, so one program draws with either face.
std::vector<CFontLocator::CCandidate> CFontLocator::Candidates(const std::vector<uint32_t>&)
{
    const char* lpFile = std::getenv("STARCATCH_FONT_FILE");
    if (!lpFile)
    {
        return {};
    }
    return {CCandidate{lpFile, 0}};
}

std::string CFontLocator::MissingText()
{
    return "STARCATCH_FONT_FILE names no face that can be read";
}
