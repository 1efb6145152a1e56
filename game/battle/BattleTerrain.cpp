/*
 * Answers what a terrain does to a unit class from one constant table, and derives ready-made move
 * cost tables from it. ColumnOf maps the class to a column for both uses. Effects fall back to the
 * neutral entry for an unknown class or terrain, while the cost tables also mark terrain that
 * cannot be entered.
 */
#include "battle/BattleTerrain.h"

#include <array>

namespace {

// Columns of the table: class 0, class 1, classes 2 and 3, class 4.
constexpr u32 ColumnCount = 4;
using TerrainRow = std::array<TerrainEffects, ColumnCount>;

// Rows for terrains 0..11; 5, 6 and 7 have no effect (5 and 6 are refused before the cost is read).
constexpr TerrainEffects N{1, 0, 0, 0, 0, 0};
// Looked up by terrain first and column second, so the rows must stay in code order: terrain 8 for
// class 3 reads row 8, column 2, and gets {1, 1, 1, 1, 0, 0}.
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
        // One past the last column: GetTerrainEffects tests for it, and MoveCostsOf uses it as the
        // index of its extra table.
        return ColumnCount;
    }
}

} // namespace

TerrainEffects GetTerrainEffects(u32 unitClass, BattleTerrainCode terrain)
{
    const u32 column = ColumnOf(unitClass);
    // The sign is tested before the cast below, which would turn a negative code into a huge
    // index.
    if (column == ColumnCount || terrain < 0 || terrain > BattleTerrain::LastPainted)
        return N;
    return Table[static_cast<u32>(terrain)][column];
}

void GetTerrainEffects(TerrainEffects& out, u32 unitClass, BattleTerrainCode terrain)
{
    out = GetTerrainEffects(unitClass, terrain);
}

const MoveCostTable& MoveCostsOf(u32 unitClass, u8 ignoresTerrain)
{
    // One table per table column (and one for classes without a column), each with and without
    // the terrain ignored.
    using Tables = std::array<std::array<MoveCostTable, 2>, ColumnCount + 1>;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls only index.
    static const Tables tables = [] {
        Tables made{};
        for (u32 column = 0; column <= ColumnCount; ++column) {
            for (u32 ignores = 0; ignores < 2; ++ignores) {
                // Runs one code past the painted terrains; that one has no table row and takes the
                // neutral cost unless it is blocked.
                for (BattleTerrainCode code = 0; code <= BattleTerrain::LastPainted + 1; ++code) {
                    const bool blocked = code == BattleTerrain::River || code == BattleTerrain::Impassable;
                    const bool listed = column < ColumnCount && code <= BattleTerrain::LastPainted;
                    // The order matters: blocked terrain stays blocked even for a unit that
                    // ignores terrain, and ignoring comes before the table, so a listed cost of 2
                    // becomes 1.
                    const i8 cost = blocked ? -1 : ignores ? 1 : listed ? Table[static_cast<u32>(code)][column].moveCost : N.moveCost;
                    // The cast stores the blocked cost of -1 as 255.
                    made[column][ignores][TerrainCostIndex(code)] = static_cast<u8>(cost);
                }
            }
        }
        return made;
    }();
    // Any nonzero flag selects the second table, and a class without a column gets the extra one.
    return tables[ColumnOf(unitClass)][ignoresTerrain ? 1 : 0];
}
