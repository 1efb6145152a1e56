/*
 * Rates units, armies and players by expected results. UnitDuelRatio simulates one duel,
 * FillDuelMatrix stores a ratio for each pairing, and FightThrough uses that matrix with
 * PickDefenderFor to wear two armies down. The matrix has to be filled before either of them reads
 * it. The mean and largest duel advantages take a separate path, through battle units and
 * EstimateDuelAdvantage. Limits and margins come from the AIManager parameters.
 */
#include "ai/AIStrengthEstimates.h"

#include "ai/AIManager.h"
#include "ai/AITarget.h"
#include "battle/BattleCombat.h"
#include "battle/BattleUnit.h"
#include "battle/TacticalEstimates.h"
#include "campaign/Army.h"
#include "campaign/City.h"
#include "campaign/Player.h"
#include "campaign/UnitLite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr f32 DuelHealth = 30.0f;
constexpr f32 HitShare = 0.6f;
constexpr f32 LeastLoss = 0.1f;
// Marks a duel in which the first unit falls having done practically no damage. PickDefenderFor
// compares for equality with it, so it must reach the matrix unscaled.
constexpr f32 Unbeatable = std::numeric_limits<f32>::max();

struct DuelSide {
    UnitTypeRecord stats;
    f32 ranged = 0.0f; // expected hits of one ranged blow on the other side
    f32 melee = 0.0f;
};

f32 Blow(u8 dice) { return static_cast<f32>(dice) * HitShare; }

// Fills in the blows of one side only, so a duel needs two calls with the roles swapped. Both
// sides' stats must be set beforehand, because the dice depend on the attacker's attack and the
// other's class and defence.
void Aim(DuelSide& from, const DuelSide& at, i32 terrain)
{
    const UnitTypeRecord& a = from.stats;
    const UnitTypeRecord& b = at.stats;
    from.ranged = Blow(RangedDice(a.unitClass, a.rangedAttack, b.unitClass, b.defence, terrain, terrain));
    from.melee = Blow(MeleeDice(a.unitClass, a.meleeVsFoot, a.meleeVsMounted, b.unitClass, b.defence, terrain, terrain));
}

f32 Limit() { return AIManager::Instance()->Params().EstimateLimit; }

} // namespace

f32 UnitDuelRatio(const UnitLite& first, const UnitLite& second, i32 terrain, const City* city)
{
    DuelSide one;
    DuelSide two;
    second.EffectiveStats(two.stats, 0, 0, 0);
    if (city)
        first.EffectiveStats(one.stats, city->UnitBonusAll(), city->UnitBonusDefence(), city->UnitBonusAttack());
    else
        first.EffectiveStats(one.stats, 0, 0, 0);
    Aim(one, two, terrain);
    Aim(two, one, terrain);
    f32 h1 = DuelHealth;
    f32 h2 = DuelHealth;
    bool over = false;
    // The first unit's ammunition alone sets the number of ranged rounds. With 3 against 5, each
    // side shoots at most 3 times; with 5 against 3, the last two rounds go unanswered.
    for (u32 round = 1; round <= one.stats.ammunition && !over; ++round) {
        h2 -= one.ranged;
        over = h2 <= 0.0f;
        if (!over && round <= two.stats.ammunition) {
            h1 -= two.ranged;
            over = h1 <= 0.0f;
        }
    }
    while (!over) {
        h2 -= one.melee;
        if (h2 <= 0.0f)
            break;
        h1 -= two.melee;
        over = h1 <= 0.0f;
    }
    // If the second unit falls while the first has 12 points left, the result is 18 / 30 = 0.6. If
    // the first falls after dealing 20, it is 30 / 20 = 1.5. The least loss keeps an unhurt
    // winner's ratio above zero, which matters because FightThrough divides by it.
    if (h2 <= 0.0f)
        return std::max(DuelHealth - h1, LeastLoss) / DuelHealth;
    const f32 dealt = DuelHealth - h2;
    return dealt < LeastLoss ? Unbeatable : DuelHealth / dealt;
}

void FillDuelMatrix(DuelMatrix& out, const std::vector<UnitLite*>& defenders, const std::vector<UnitLite*>& attackers,
                    i32 terrain, const City* city)
{
    // Units beyond the sixth on either side are left out, and cells without a pair keep their
    // earlier contents.
    for (std::size_t i = 0; i < defenders.size() && i < out.size(); ++i)
        for (std::size_t j = 0; j < attackers.size() && j < out[i].size(); ++j)
            out[i][j] = UnitDuelRatio(*defenders[i], *attackers[j], terrain, city);
}

i32 PickDefenderFor(u32 j, u32 n, const std::vector<f32>& health, const DuelMatrix& matrix)
{
    i32 best = -1;
    for (u32 i = 0; i < n && i < health.size(); ++i)
        if (health[i] > 0.0f && (best < 0 || matrix[i][j] < matrix[static_cast<u32>(best)][j]))
            best = static_cast<i32>(i);
    // The cheapest row can only be Unbeatable when every living defender is, so this one test
    // covers them all.
    if (best >= 0 && matrix[static_cast<u32>(best)][j] == Unbeatable)
        return -1;
    return best;
}

// Attacker health is a copy, while defender health is changed in place, so a further army can be
// sent against the same weakened defenders. The result is true only when an attacker with health
// left finds nobody to face.
bool FightThrough(const DuelMatrix& matrix, std::vector<f32>& defenderHealth, std::vector<f32> attackerHealth,
                  f32 factor)
{
    const u32 defenders = static_cast<u32>(defenderHealth.size());
    for (u32 j = 0; j < attackerHealth.size(); ++j) {
        while (attackerHealth[j] > 0.0f) {
            const i32 picked = PickDefenderFor(j, defenders, defenderHealth, matrix);
            if (picked < 0)
                return true;
            f32& defender = defenderHealth[static_cast<u32>(picked)];
            const f32 f = matrix[static_cast<u32>(picked)][j] * factor;
            // Here f is the defender health that one point of attacker health uses up. With f =
            // 0.6 and an attacker at 1.0, a defender at 0.3 falls and costs the attacker 0.5,
            // while a defender at 0.9 stops the attacker and keeps 0.3.
            if (defender <= attackerHealth[j] * f) {
                // The defender falls; the attacker fights on with what is left.
                attackerHealth[j] -= defender / f;
                defender = 0.0f;
            } else {
                defender -= attackerHealth[j] * f;
                attackerHealth[j] = 0.0f;
            }
        }
    }
    return false;
}

f32 MeanDuelAdvantage(const BattleUnits& a, const BattleUnits& b)
{
    // This test comes first, so two empty lists give the positive limit.
    if (b.empty())
        return Limit();
    if (a.empty())
        return -Limit();
    f32 sum = 0.0f;
    for (const auto& x : a)
        for (const auto& y : b)
            sum += EstimateDuelAdvantage(*x, *y);
    return sum / static_cast<f32>(a.size() * b.size());
}

f32 MaxDuelAdvantage(const BattleUnits& a, const BattleUnits& b)
{
    if (a.empty() || b.empty())
        return Limit();
    f32 largest = 0.0f;
    for (const auto& x : a)
        for (const auto& y : b)
            largest = std::max(largest, std::fabs(EstimateDuelAdvantage(*x, *y)));
    return largest;
}

f32 ArmyDuelAdvantage(const Army& x, const Army& y)
{
    return MeanDuelAdvantage(x.MakeBattleUnits(), y.MakeBattleUnits());
}

f32 ArmyMaxDuelAdvantage(const Army& x, const Army& y)
{
    return MaxDuelAdvantage(x.MakeBattleUnits(), y.MakeBattleUnits());
}

f32 StrengthShare(const Player& self, const Player& other)
{
    const f32 m = AIManager::Instance()->Params().StrengthMargin * self.MilitaryStrength();
    // Avoids dividing zero by zero when neither player has any strength. Otherwise a weighted
    // strength of 30 against 10 gives 30 / 40 = 0.75.
    if (m == 0.0f)
        return 0.0f;
    return m / (other.MilitaryStrength() + m);
}

// For x from 0 to 1 the result stays in that range; 0, 0.5 and 1 do not move, and other values are
// pushed toward the nearer end. One pass turns 0.25 into 0.15625.
f32 Smoothstep(f32 x, u8 passes)
{
    for (u8 i = 0; i < passes; ++i)
        x = 3.0f * x * x - 2.0f * x * x * x;
    return x;
}

// Comparing can change the armies, since CurrentArmyRating may compute missing ratings. The serial
// number settles ties the same way whatever order the armies arrive in.
bool ArmyRatingLess(Army* a, Army* b)
{
    const f32 ra = CurrentArmyRating(a);
    const f32 rb = CurrentArmyRating(b);
    if (ra != rb)
        return ra < rb;
    return a->Serial() < b->Serial();
}
