#include "platform/text/CFontLocator.h"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace
{
// The face the game names; fontconfig maps it to an installed Japanese Gothic face when the
// language is Japanese (by name alone it answers with a Latin-only face).
const char* const kFaceName = "ＭＳ ゴシック";

struct CPatternDeleter
{
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CFontSetDeleter
{
    void operator()(FcFontSet* p) const { FcFontSetDestroy(p); }
};
using CPatternPtr = std::unique_ptr<FcPattern, CPatternDeleter>;
using CFontSetPtr = std::unique_ptr<FcFontSet, CFontSetDeleter>;
} // namespace

// fontconfig lives to the end of the process (FcFini would pull it from under a Wayland
// window's decorations): what it holds then is no leak. The leak checker of the sanitizer
// build reads these (quietly: the game's standard error is tested); elsewhere they are never
// called.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

std::vector<CFontLocator::CCandidate> CFontLocator::Candidates(const std::vector<uint32_t>& anNeed)
{
    std::vector<CCandidate> a;
    if (!FcInit())
    {
        return a;
    }
    CPatternPtr lpPattern(FcPatternCreate());
    FcPatternAddString(lpPattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFaceName));
    FcPatternAddString(lpPattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(lpPattern.get(), FC_SPACING, FC_MONO);
    FcConfigSubstitute(nullptr, lpPattern.get(), FcMatchPattern);
    FcDefaultSubstitute(lpPattern.get());
    FcResult eResult = FcResultNoMatch;
    CFontSetPtr lpSet(FcFontSort(nullptr, lpPattern.get(), FcFalse, nullptr, &eResult));
    for (int i = 0; lpSet && i < lpSet->nfont; ++i)
    {
        FcPattern* lpFont = lpSet->fonts[i];
        FcChar8* lpFile = nullptr;
        FcCharSet* lpChars = nullptr;
        int nIndex = 0;
        if (FcPatternGetString(lpFont, FC_FILE, 0, &lpFile) != FcResultMatch ||
            FcPatternGetCharSet(lpFont, FC_CHARSET, 0, &lpChars) != FcResultMatch)
        {
            continue;
        }
        FcPatternGetInteger(lpFont, FC_INDEX, 0, &nIndex);
        bool bCovers = true;
        for (uint32_t c : anNeed)
        {
            if (!FcCharSetHasChar(lpChars, c))
            {
                bCovers = false;
                break;
            }
        }
        if (bCovers) // e.g. DejaVu Sans is passed over: Latin only
        {
            a.push_back(CCandidate{reinterpret_cast<const char*>(lpFile), nIndex});
        }
    }
    return a;
}

std::string CFontLocator::MissingText()
{
    return "no Japanese Gothic font is installed (on Debian or Ubuntu: sudo apt install "
           "fonts-ipafont-gothic)";
}
