#include "battle/BattleTerrain.h"

#include <array>

namespace {

// Columns of the table: class 0, class 1, classes 2 and 3, class 4.
constexpr u32 ColumnCount = 4;
using TerrainRow = std::array<TerrainEffects, ColumnCount>;

// Rows for terrains 0..11; 5, 6 and 7 have no effect (5 and 6 are refused before the cost is read).
constexpr TerrainEffects N{1, 0, 0, 0, 0, 0};
constexpr std::array<TerrainRow, BattleTerrain::LastPainted + 1> Table = {{
    /* 0 */ {{N, {1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 0}, N}},
    /* 1 */ {{{2, -1, -1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {2, -1, -1, 0, 0, 0}}},
    /* 2 */ {{{1, 1, 1, 0, -1, 0}, {1, 0, 0, 0, 0, 0}, {2, -1, -1, 0, -1, 0}, {1, 1, 1, 1, -1, 0}}},
    /* 3 */ {{{1, 1, 1, 0, 1, 0}, {2, -1, -1, 0, 0, 0}, {2, -1, -1, 0, 1, 0}, {1, 1, 1, 0, 1, 0}}},
    /* 4 */ {{{1, -1, -1, 0, 0, 0}, {1, -1, -1, 0, 0, 0}, {1, -1, -1, 0, 0, 0}, {1, -1, -1, 0, 0, 0}}},
    /* 5 */ {{N, N, N, N}},
    /* 6 */ {{N, N, N, N}},
    /* 7 */ {{N, N, N, N}},
    /* 8 */ {{{2, -1, -1, -1, 0, 0}, {2, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 0}, {2, -1, -1, -1, 0, 0}}},
    /* 9 */ {{{1, 0, 0, 1, -1, -1}, {1, 0, 0, -1, 0, 0}, {2, 0, 0, -1, -1, -1}, {1, 0, 0, 1, -1, -1}}},
    /* 10 */ {{{1, 0, 0, 1, 1, 1}, {2, -1, -1, -1, 0, 0}, {2, -1, -1, -1, 1, 1}, {1, 0, 0, 1, 1, 1}}},
    /* 11 */ {{{2, 0, 0, -1, 0, 0}, {2, 0, 0, -1, 0, 0}, {2, 0, 0, -1, 0, 0}, {2, 0, 0, -1, 0, 0}}},
}};

// The table column of a class; ColumnCount when the class has none.
constexpr u32 ColumnOf(u32 unitClass)
{
    switch (unitClass) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return ColumnCount;
    }
}

} // namespace

TerrainEffects GetTerrainEffects(u32 unitClass, BattleTerrainCode terrain)
{
    const u32 column = ColumnOf(unitClass);
    if (column == ColumnCount || terrain < 0 || terrain > BattleTerrain::LastPainted)
        return N;
    return Table[static_cast<u32>(terrain)][column];
}

void GetTerrainEffects(TerrainEffects& out, u32 unitClass, BattleTerrainCode terrain)
{
    out = GetTerrainEffects(unitClass, terrain);
}
