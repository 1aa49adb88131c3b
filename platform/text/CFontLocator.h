#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the game's one face may be found, best first. On the desktop fontconfig is asked for
// a Japanese Gothic face that covers every character the game draws; the browser ships its
// face at a fixed place.
class CFontLocator
{
  public:
    struct CCandidate
    {
        std::string strFile;
        int nIndex = 0; // the face's index in a collection
    };
    // fontconfig is never torn down (no FcFini): other libraries in the process (a Wayland
    // window's decorations) may still use it after the game is done with it.
    static std::vector<CCandidate> Candidates(const std::vector<uint32_t>& anNeed);
    // What the player is told when no candidate can be read, and how to mend it there.
    static std::string MissingText();
};
