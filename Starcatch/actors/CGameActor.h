#pragma once

#include "platform/actors/CActor.h"

// Common base of the game's actors: the contact test and the layered drawing.
class CGameActor : public CActor
{
  public:
    // Whether the 64 x 64 boxes' centres lie within 50 pixels (50 itself counts).
    bool IsHit(CActor* lpOther) const;

    // Draws every registered actor by layer: 1 background, 2 field, 3 status. Alive flags are
    // not consulted, so an actor killed after this frame's CollectDead is still drawn.
    static void DrawByLayer();

    static constexpr int kLayerBack = 1;
    static constexpr int kLayerField = 2;
    static constexpr int kLayerStatus = 3;
};
