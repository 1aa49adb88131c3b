#pragma once

#include <cstdint>

// The game's one pseudo-random generator: the classic linear congruential rand() of the
// Windows runtime. The C library's rand() on Linux gives other numbers, and the star field,
// the ball's directions and the burst all depend on these exact draws.
class CRandom
{
  public:
    // Returns 0..32767 and advances the shared state.
    static int Rand();
    static void Seed(uint32_t nSeed);
    static uint32_t GetState();

  private:
    static uint32_t s_nState;
};
