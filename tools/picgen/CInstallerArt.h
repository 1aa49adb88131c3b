#pragma once

#include "platform/surface/CDIB32.h"

#include <vector>

// The Windows installer's pictures, from the game's own drawings: the tall one of the Welcome
// and Finish pages (a night sky, its stars, the ball with a star as on the icon, the title
// picture's colours) and the small one at the right of the other pages' white header.
class CInstallerArt
{
  public:
    static constexpr int kWelcomeWidth = 164;
    static constexpr int kWelcomeHeight = 314;
    static constexpr int kHeaderWidth = 150;
    static constexpr int kHeaderHeight = 57;

    static CDIB32 MakeWelcome();
    static CDIB32 MakeHeader();

    struct CPicture
    {
        const char* lpName;
        CDIB32 surface;
    };
    // welcome.bmp and header.bmp, as packaging/windows holds them.
    static std::vector<CPicture> MakeAll();
};
