/*
 * Turns dice counts into the figures the battle AI weighs. The combat rules supply the number of
 * dice, on open ground or on the units' cells, and the hit table gives the chance of k hits from n
 * dice. Kill chance and expected hits divide that distribution at the target's strength: outcomes
 * from the strength upwards destroy it, those below leave it standing.
 */
#include "battle/TacticalEstimates.h"

#include "battle/BattleCell.h"
#include "battle/BattleCombat.h"
#include "battle/BattleUnit.h"
#include "battle/HitProbabilityTable.h"
#include "campaign/UnitTypes.h"

#include <algorithm>

namespace {

f32 DuelDice(const BattleUnit& a, const BattleUnit& b)
{
    u32 dice = MeleeDiceFor(a, b, 0, 0);
    if (a.Ammunition() > 0)
        dice += RangedDiceFor(a, b, 0, 0);
    return static_cast<f32>(dice);
}

// The dice of A on B on open ground: melee, plus ranged when A has ammunition.
f32 DuelDice(const UnitTypeRecord& a, const UnitTypeRecord& b)
{
    u32 dice = MeleeDice(a.unitClass, a.meleeVsFoot, a.meleeVsMounted, b.unitClass, b.defence, 0, 0);
    if (a.ammunition > 0)
        dice += RangedDice(a.unitClass, a.rangedAttack, b.unitClass, b.defence, 0, 0);
    return static_cast<f32>(dice);
}

// Strength as the byte the estimates count in.
u8 StrengthByte(const BattleUnit& unit)
{
    return static_cast<u8>(unit.Strength());
}

// Over k = 0..m of n dice: the sum of k x P[n][k] and the sum of P[n][k].
struct TableSums {
    f32 weighted = 0.0f;
    f32 chance = 0.0f;
};

TableSums SumUpTo(u8 n, u8 m)
{
    TableSums sums;
    for (u32 k = 0; k <= m; ++k) {
        const f32 p = HitProbability(n, static_cast<u8>(k));
        sums.weighted += static_cast<f32>(k) * p;
        sums.chance += p;
    }
    return sums;
}

} // namespace

f32 EstimateDuelAdvantage(const BattleUnit& a, const BattleUnit& b)
{
    // Half a hit is counted per die, so 8 dice against 5 give 4 - 2.5 = 1.5; swapping the units
    // changes the sign.
    return 0.5f * DuelDice(a, b) - 0.5f * DuelDice(b, a);
}

f32 EstimateUnitTypeDuelAdvantage(u32 typeA, u8 levelA, u32 typeB, u8 levelB)
{
    UnitTypeRecord a;
    UnitTypeRecord b;
    UnitStatsForLevel(a, static_cast<UnitTypeId>(typeA), levelA);
    UnitStatsForLevel(b, static_cast<UnitTypeId>(typeB), levelB);
    return 0.5f * DuelDice(a, b) - 0.5f * DuelDice(b, a);
}

u8 DiceOnCells(const BattleUnit& a, const BattleUnit& b, u8 ranged)
{
    if (!ranged)
        return MeleeDiceOnCells(a, b);
    return RangedDiceFor(a, b, a.Cell()->EffectiveTerrain(), b.Cell()->EffectiveTerrain());
}

f32 KillProbability(const BattleUnit& a, const BattleUnit& b, u8 ranged)
{
    const u8 n = DiceOnCells(a, b, ranged);
    const u8 s = StrengthByte(b);
    // Too few dice cannot destroy the target. Otherwise the tail is summed: 3 dice against
    // strength 2 add the chances of 2 and of 3 hits.
    if (s > n)
        return 0.0f;
    f32 sum = 0.0f;
    for (u32 k = s; k <= n; ++k)
        sum += HitProbability(n, static_cast<u8>(k));
    return sum;
}

f32 ExpectedHitsIfSurvives(const BattleUnit& a, const BattleUnit& b, u8 ranged)
{
    const u8 n = DiceOnCells(a, b, ranged);
    // On bytes: strength 0 wraps round to every outcome.
    const TableSums sums = SumUpTo(n, std::min(n, static_cast<u8>(StrengthByte(b) - 1)));
    // Dividing by the chance of survival turns the partial sum into a mean over the surviving
    // outcomes alone.
    return sums.chance > 0.0f ? sums.weighted / sums.chance : 0.0f;
}

f32 ExpectedCappedHits(u8 n, u8 cap)
{
    const TableSums sums = SumUpTo(n, std::min(n, cap));
    if (cap >= n)
        return sums.weighted;
    // Outcomes above the cap count as cap hits: with 5 dice and a cap of 2, the chance of 3 or
    // more hits is multiplied by 2.
    return sums.weighted + static_cast<f32>(cap) * (1.0f - sums.chance);
}
