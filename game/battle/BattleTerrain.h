#pragma once
// Battle terrain codes and what each does to each unit class.
//
// Cells are painted with codes 0..11; 666 means not yet painted (only while a battleground is
// generated) and 667 plain background, which the rules read as 0. A cell with a river course
// counts as 5. Codes 5 and 6 cannot be entered.
#include "campaign/UnitTypes.h"
#include "core/Types.h"

using BattleTerrainCode = i32;

namespace BattleTerrain {
constexpr BattleTerrainCode River = 5;
constexpr BattleTerrainCode Impassable = 6;
constexpr BattleTerrainCode LastPainted = 11;
constexpr BattleTerrainCode Unassigned = 666;
constexpr BattleTerrainCode None = 667;
} // namespace BattleTerrain

// The terrain's effect on one unit class: the cost of entering the cell and the modifiers of the
// unit's values while it stands there.
struct TerrainEffects {
    i8 moveCost = 1;
    i8 meleeVsFoot = 0;
    i8 meleeVsMounted = 0;
    i8 defence = 0;
    i8 ranged = 0;
    i8 range = 0;
    bool operator==(const TerrainEffects&) const = default;
};

// The table's record; codes and classes it does not list give the neutral record (cost 1, no
// modifiers).
void GetTerrainEffects(TerrainEffects& out, u32 unitClass, BattleTerrainCode terrain);
TerrainEffects GetTerrainEffects(u32 unitClass, BattleTerrainCode terrain);
