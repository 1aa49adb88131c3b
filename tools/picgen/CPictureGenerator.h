#pragma once

#include "platform/surface/CDIB32.h"

#include <vector>

// Draws the game's three pictures and its icons from shapes of its own, so the output depends on
// nothing installed. Only arithmetic and square roots are used (no libm trigonometry), so every
// machine produces the same bytes.
class CPictureGenerator
{
  public:
    static constexpr uint32_t kKey = 0xFF00FF; // magenta: used by no picture

    static CDIB32 MakeBallSheet();
    static CDIB32 MakeStarSheet();
    static CDIB32 MakeTitle();

    // The three files of data/, by name.
    struct CPicture
    {
        const char* lpName;
        CDIB32 surface;
    };
    static std::vector<CPicture> MakeAll();

    // The application icon at nSize x nSize, 0xAARRGGBB pixels: the ball and a star.
    static CDIB32 MakeIcon(int nSize);
    // The sizes the desktop's icon theme gets.
    static const std::vector<int>& IconSizes();
};
