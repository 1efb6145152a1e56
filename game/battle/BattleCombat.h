#pragma once
// Dice combat. An attack throws a number of dice that grows with the attack value and shrinks
// with the target's defence, both corrected by the terrain each unit stands on; each die hits
// with the exchange's hit chance and takes one strength point. The exchanges themselves are
// BattleUnit::ReceiveMeleeAttack and BattleUnit::ReceiveRangedAttack.
#include "battle/BattleTerrain.h"
#include "core/Types.h"

class BattleUnit;

namespace HitChances {
constexpr u8 Default = 60;
// Added for the computer side's attacks by difficulty 0, 1, 2.
constexpr u8 ComputerBonus[] = {0, 7, 14};
} // namespace HitChances

namespace RankingCounters {
constexpr u32 BattlesWon = 0;
constexpr u32 BattlesLost = 1;
constexpr u32 ComputerUnitsDestroyed = 2;
constexpr u32 HumanUnitsDestroyed = 3;
constexpr u32 StrengthTaken = 4;
constexpr u32 StrengthLost = 5;
} // namespace RankingCounters

// Throws the dice one after another, one draw of the game random generator each (a hit when the
// draw modulo 100 is below the chance); 0 for fewer than one die.
u8 CountHits(i32 dice, u32 chance);
// One draw of the game random generator modulo n (n >= 1).
u16 RandomBelow(u16 n);

// The computer side's hit bonus for the current difficulty.
u8 DifficultyHitBonus();
// The hit chance of an exchange, fixed from its attacker: a caller's non-zero chance, else 60,
// plus the difficulty bonus when the attacker belongs to the computer side of the target's
// battleground.
u8 ExchangeHitChance(const BattleUnit& attacker, const BattleUnit& target, u8 chance);

// Dice counts, clamped to 1..15. A melee attack uses the value against foot (defender classes
// other than 2 and 3) or against mounted units (classes 2 and 3).
u8 MeleeDice(u32 attackerClass, u8 meleeVsFoot, u8 meleeVsMounted, u32 defenderClass, u8 defence,
             BattleTerrainCode attackerTerrain, BattleTerrainCode defenderTerrain);
u8 RangedDice(u32 attackerClass, u8 rangedAttack, u32 defenderClass, u8 defence, BattleTerrainCode attackerTerrain,
              BattleTerrainCode defenderTerrain);
u8 MeleeDiceFor(const BattleUnit& attacker, const BattleUnit& defender, BattleTerrainCode attackerTerrain,
                BattleTerrainCode defenderTerrain);
u8 RangedDiceFor(const BattleUnit& attacker, const BattleUnit& defender, BattleTerrainCode attackerTerrain,
                 BattleTerrainCode defenderTerrain);
// On the effective terrains of the two units' cells.
u8 MeleeDiceOnCells(const BattleUnit& attacker, const BattleUnit& defender);
// The whole part of the melee dice times the attacker's hit chance.
i32 ExpectedMeleeHits(const BattleUnit& attacker, const BattleUnit& defender);
