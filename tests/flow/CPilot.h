#pragma once

#include "tests/flow/CRunner.h"

#include <cstdint>
#include <string>
#include <vector>

// Plans key scripts that play the game. The ball and the stars move the same whatever the
// player does, so a run without keys gives their whole path, and the player's moves are then
// planned against it: straight to the ball around the stars (a clear), or into a star.
class CPilot
{
  public:
    enum class EGoal
    {
        Clear,
        Fail
    };

    // From the frame index nFirstPlay (the play scene's first frame, the player at 50, 50),
    // appends key lines to strScript. Returns the frame index of the contact, or -1.
    static int Plan(const CRunner& r, int nFirstPlay, EGoal eGoal, std::string& strScript);

    // A press of one frame: down on frame index i (frame i + 1), up on the next.
    static std::string Tap(int nIndex, const std::string& strKey);
};

// Reads the runner's own PNG dumps (stored deflate blocks, RGB, no filter).
bool ReadDumpPng(const std::string& strPath, std::vector<uint32_t>& adwPixel, int& nWidth,
                 int& nHeight);
