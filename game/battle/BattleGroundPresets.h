#pragma once
// The single battle's battleground presets: three mixes of battle terrain that a generated map
// is painted with (open plain, forest with hills, mostly hills).
#include "battle/BattleGroundTemplates.h"

constexpr u32 BattleGroundPresetCount = 3;

// The shares of preset 1..BattleGroundPresetCount; none for any other number.
std::vector<BattleGroundShare> BattleGroundPresetShares(u32 preset);
