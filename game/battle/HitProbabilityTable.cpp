/*
 * Builds the binomial distribution once into a static table and answers lookups from it. The table
 * starts out zeroed, so a lookup made before the build yields 0 rather than failing.
 */
#include "battle/HitProbabilityTable.h"

#include <array>

namespace {

constexpr f32 HitChance = 0.6f;
constexpr f32 MissChance = 0.4f;
// Chances this small are stored as 0 so that sums over the table stay clean.
constexpr f32 NegligibleChance = 0.001f;

using Row = std::array<f32, HitTableSize>;
std::array<Row, HitTableSize> table{};
bool built = false;

} // namespace

void BuildHitProbabilityTable()
{
    if (built)
        return;
    // Pascal's triangle in integers, the powers by repeated single-precision products.
    std::array<std::array<u16, HitTableSize>, HitTableSize> binomial{};
    std::array<f32, HitTableSize> hitPower{};
    std::array<f32, HitTableSize> missPower{};
    hitPower[0] = 1.0f;
    missPower[0] = 1.0f;
    for (u8 i = 1; i < HitTableSize; ++i) {
        hitPower[i] = hitPower[i - 1] * HitChance;
        missPower[i] = missPower[i - 1] * MissChance;
    }
    for (u8 n = 0; n < HitTableSize; ++n) {
        binomial[n][0] = 1;
        // Row 0 never enters this loop, so n - 1 stays in range. The largest entry, 6435 for 7 of
        // 15, fits in 16 bits.
        for (u8 k = 1; k <= n; ++k)
            binomial[n][k] = static_cast<u16>(binomial[n - 1][k - 1] + (k < n ? binomial[n - 1][k] : 0));
    }
    for (u8 n = 0; n < HitTableSize; ++n) {
        table[n].fill(0.0f);
        for (u8 k = 0; k <= n; ++k) {
            const f32 v = static_cast<f32>(binomial[n][k]) * hitPower[k] * missPower[n - k];
            // Two hits from three dice give 3 x 0.36 x 0.4 = 0.432. No hit from eight dice is
            // about 0.00066 and becomes 0, so a row may sum to slightly less than 1.
            table[n][k] = v > NegligibleChance ? v : 0.0f;
        }
    }
    built = true;
}

bool HitProbabilityTableBuilt()
{
    return built;
}

f32 HitProbability(u8 n, u8 k)
{
    if (n >= HitTableSize || k >= HitTableSize)
        return 0.0f;
    return table[n][k];
}
