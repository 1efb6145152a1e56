/*
 * Copies one row of a fixed table into a new list of shares, picked by a one-based number; fields
 * the table lacks keep their zero defaults.
 */
#include "battle/BattleGroundPresets.h"

namespace {
// Battle terrain code and percent of the three shares of each preset.
struct PresetShare {
    u16 terrain;
    u16 percent;
};
constexpr PresetShare Presets[BattleGroundPresetCount][3] = {
    {{0, 80}, {2, 10}, {4, 10}},
    {{1, 80}, {2, 10}, {3, 10}},
    {{0, 20}, {2, 70}, {4, 10}},
};
} // namespace

std::vector<BattleGroundShare> BattleGroundPresetShares(u32 preset)
{
    std::vector<BattleGroundShare> shares;
    if (preset < 1 || preset > BattleGroundPresetCount)
        return shares;
    // Preset 2 reads row 1: terrains 1, 2 and 3 at 80, 10 and 10 percent.
    for (const PresetShare& share : Presets[preset - 1]) {
        BattleGroundShare entry;
        entry.terrain = share.terrain;
        entry.percent = share.percent;
        shares.push_back(entry);
    }
    return shares;
}
