#pragma once
// How the computer players rate armies without fighting: a duel of two units simulated with
// expected hits, the matrix of such duels between two armies and the fight of an attacking army
// through a defender's units, the mean and largest duel advantage of two armies, and a player's
// strength against another's.
#include "core/Types.h"

#include <array>
#include <memory>
#include <vector>

class Army;
class BattleUnit;
class City;
class Player;
class UnitLite;

// Row: defending unit; column: attacking unit.
using DuelMatrix = std::array<std::array<f32, 6>, 6>;
using BattleUnits = std::vector<std::unique_ptr<BattleUnit>>;

// The cost of the duel to the first unit, each side starting with 30 points and losing 0.6 of
// the other's dice per blow: the first unit's ranged rounds (one per point of its ammunition, the
// second answering while its own ammunition lasts), then melee. When the second falls: the first
// unit's loss / 30, at least 0.1 / 30. When the first falls: 30 / the second's loss, the largest
// float when that loss is below 0.1. Below 1 the first unit wins. The first unit fights with the
// city's unit bonuses when a city is given; both stand on the terrain.
f32 UnitDuelRatio(const UnitLite& first, const UnitLite& second, i32 terrain, const City* city);
// Entry (i, j): defending unit i against attacking unit j.
void FillDuelMatrix(DuelMatrix& out, const std::vector<UnitLite*>& defenders, const std::vector<UnitLite*>& attackers,
                    i32 terrain, const City* city);
// Among the first n rows with health left, the one cheapest for attacker j (the first of equal
// ones); -1 when none has health, or when j beats every one of them at no cost.
i32 PickDefenderFor(u32 j, u32 n, const std::vector<f32>& health, const DuelMatrix& matrix);

// One attacking army fights through the defenders: each attacker, in order, takes on the
// defender it fares best against until it falls; health is carried over in defenderHealth.
// factor scales the duel values (1.15 for a supporting army). True when the defenders are beaten.
bool FightThrough(const DuelMatrix& matrix, std::vector<f32>& defenderHealth, std::vector<f32> attackerHealth,
                  f32 factor);

// The duel advantages of every pair: their mean, or their largest absolute value. Empty lists give
// the estimate limit (a is favoured when b is empty; -limit when only a is empty).
f32 MeanDuelAdvantage(const BattleUnits& a, const BattleUnits& b);
f32 MaxDuelAdvantage(const BattleUnits& a, const BattleUnits& b);
f32 ArmyDuelAdvantage(const Army& x, const Army& y);
f32 ArmyMaxDuelAdvantage(const Army& x, const Army& y);

// margin x self / (other + margin x self), from the players' military strengths; 0 for no self.
f32 StrengthShare(const Player& self, const Player& other);
// n passes of 3x^2 - 2x^3.
f32 Smoothstep(f32 x, u8 passes);
// By current rating, lower first; equal ratings by serial number.
bool ArmyRatingLess(Army* a, Army* b);
