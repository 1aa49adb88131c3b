/*
 * Each draw advances one shared 32-bit state and returns its bits 16 to 30: state 1 gives 41.
 */
#include "platform/surface/CRandom.h"

uint32_t CRandom::s_nState = 1;

int CRandom::Rand()
{
    // Unsigned arithmetic wraps modulo 2^32 by definition.
    s_nState = s_nState * 214013u + 2531011u;
    return static_cast<int>((s_nState >> 16) & 32767u);
}

void CRandom::Seed(uint32_t nSeed)
{
    s_nState = nSeed;
}

uint32_t CRandom::GetState()
{
    return s_nState;
}
