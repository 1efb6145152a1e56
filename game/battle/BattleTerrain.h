#pragma once
// Battle terrain codes and what each does to each unit class.
//
// Cells are painted with codes 0..11; 666 means not yet painted (only while a battleground is
// generated) and 667 plain background, which the rules read as 0. A cell with a river course
// counts as 5. Codes 5 and 6 cannot be entered.
#include "campaign/UnitTypes.h"
#include "core/Types.h"

#include <array>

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

// The cost of entering each terrain for one kind of unit, by TerrainCostIndex: 255 for codes 5
// and 6, 1 everywhere for a unit that ignores terrain, else the table's cost for the class. The
// path search reads it once per search.
using MoveCostTable = std::array<u8, BattleTerrain::LastPainted + 2>;
// The painted codes 0..11 are their own index; every other code shares the last.
constexpr u32 TerrainCostIndex(BattleTerrainCode terrain)
{
    return terrain >= 0 && terrain <= BattleTerrain::LastPainted ? static_cast<u32>(terrain)
                                                                  : BattleTerrain::LastPainted + 1;
}
const MoveCostTable& MoveCostsOf(u32 unitClass, u8 ignoresTerrain);
