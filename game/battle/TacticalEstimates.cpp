#include "battle/TacticalEstimates.h"

#include "battle/BattleCell.h"
#include "battle/BattleCombat.h"
#include "battle/BattleUnit.h"
#include "battle/HitProbabilityTable.h"

#include <algorithm>

namespace {

f32 DuelDice(const BattleUnit& a, const BattleUnit& b)
{
    u32 dice = MeleeDiceFor(a, b, 0, 0);
    if (a.Ammunition() > 0)
        dice += RangedDiceFor(a, b, 0, 0);
    return static_cast<f32>(dice);
}

// Strength as the byte the estimates count in.
u8 StrengthByte(const BattleUnit& unit)
{
    return static_cast<u8>(unit.Strength());
}

} // namespace

f32 EstimateDuelAdvantage(const BattleUnit& a, const BattleUnit& b)
{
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
    const u8 m = std::min(n, static_cast<u8>(StrengthByte(b) - 1));
    f32 weighted = 0.0f;
    f32 sum = 0.0f;
    for (u32 k = 0; k <= m; ++k) {
        const f32 q = HitProbability(n, static_cast<u8>(k));
        weighted += static_cast<f32>(k) * q;
        sum += q;
    }
    return sum > 0.0f ? weighted / sum : 0.0f;
}

f32 ExpectedCappedHits(u8 n, u8 cap)
{
    const u8 m = std::min(n, cap);
    f32 expected = 0.0f;
    f32 sum = 0.0f;
    for (u32 k = 0; k <= m; ++k) {
        const f32 p = HitProbability(n, static_cast<u8>(k));
        expected += static_cast<f32>(k) * p;
        sum += p;
    }
    if (cap >= n)
        return expected;
    return expected + static_cast<f32>(cap) * (1.0f - sum);
}
