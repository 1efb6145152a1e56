#pragma once
// Dice estimates of an exchange of blows between two battle units, read from the hit table.
#include "core/Types.h"

class BattleUnit;

// Half of A's dice on B (melee, plus ranged while A has ammunition) minus the same of B on A,
// both on open ground.
f32 EstimateDuelAdvantage(const BattleUnit& a, const BattleUnit& b);
// The same for two unit types at their experience levels, from the unit table alone (no city
// bonuses, full ammunition): the computer players' quick comparison outside battles.
f32 EstimateUnitTypeDuelAdvantage(u32 typeA, u8 levelA, u32 typeB, u8 levelB);
// The dice of one attack of A on B on their cells: ranged when ranged is set, else melee.
u8 DiceOnCells(const BattleUnit& a, const BattleUnit& b, u8 ranged);
// Chance that one attack of A destroys B.
f32 KillProbability(const BattleUnit& a, const BattleUnit& b, u8 ranged);
// Expected hits of one attack of A on B given that B survives it; 0 when B survives no
// outcome the table holds.
f32 ExpectedHitsIfSurvives(const BattleUnit& a, const BattleUnit& b, u8 ranged);
// Expected hits of n dice, counting at most cap.
f32 ExpectedCappedHits(u8 n, u8 cap);
