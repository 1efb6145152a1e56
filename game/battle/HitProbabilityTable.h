#pragma once
// Chances of exactly k hits from n dice, each hitting with 0.6, for n = 0..15. The computer
// player's battle estimates read it instead of counting dice.
#include "core/Types.h"

inline constexpr u8 HitTableSize = 16;

// Fills the table on the first call; later calls change nothing.
void BuildHitProbabilityTable();
bool HitProbabilityTableBuilt();
// P[n][k]; 0 for k above n, for n or k past the table and for chances of 0.001 or less.
f32 HitProbability(u8 n, u8 k);
