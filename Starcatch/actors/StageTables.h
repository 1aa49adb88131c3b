/*
 * Sizes and declarations of the orbit tables, one row of 15 slots per stage: stage 2, slot 3 is
 * entry 33.
 */
#pragma once

constexpr int kStageCount = 10;
constexpr int kSlotCount = 15;
constexpr int kLastStage = kStageCount - 1;

// Indexed by stage.
extern const int g_anStarCount[kStageCount];
// Indexed by stage * kSlotCount + slot.
extern const int g_anOrbitRadius[kStageCount * kSlotCount];
extern const int g_anOrbitSpeed[kStageCount * kSlotCount];
extern const int g_anOrbitDir[kStageCount * kSlotCount];
extern const int g_anOrbitAngle[kStageCount * kSlotCount];
