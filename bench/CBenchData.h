#pragma once

#include "platform/surface/CDIB32.h"

#include <SDL.h>
#include <memory>

// The pixels every benchmark works on: the game's pictures, a busy frame and a text surface,
// with SDL surfaces viewing the same memory.
struct CBenchData
{
    CDIB32 frame;     // 640 x 480, star field colours
    CDIB32 ballSheet; // data/ball.bmp
    CDIB32 starSheet; // data/star.bmp
    CDIB32 title;     // data/title.bmp
    CDIB32 banner;    // 520 x 33, text-like strokes on the black key
    CDIB32 line;      // 300 x 23, a text line
    CDIB32 picture;   // 400 x 150, keyed picture

    static CBenchData& Get();
    // An SDL surface sharing the CDIB32's pixels (XRGB8888), with its colour key set.
    static SDL_Surface* Wrap(CDIB32& s, bool bKeyed);
};

struct CSurfaceDeleter
{
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
};
using CSurfacePtr = std::unique_ptr<SDL_Surface, CSurfaceDeleter>;
