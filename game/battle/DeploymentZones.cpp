#include "battle/DeploymentZones.h"

#include "battle/BattleGround.h"

namespace {
constexpr u32 ZoneSize = 12;
constexpr u8 RowCount = 8;

bool Qualifies(const BattleCell* cell)
{
    return cell && !cell->HasCourse() && cell->HasNeighbour();
}

u8 LastRow(u8 column)
{
    return column % 2 == 0 ? RowCount - 1 : RowCount - 2;
}

// Marks up to ZoneSize qualifying cells, pass by pass: pass k takes the row rowOf(column, k) of
// every column in turn. Stops when the zone is full or the rows run out.
template <class RowOf>
void MarkZone(BattleGround& ground, NationId nation, u8 zoneSide, RowOf rowOf)
{
    u32 marked = 0;
    for (u8 pass = 0; pass < RowCount; ++pass) {
        for (u8 column = 0; column < BattleGround::ColumnCount; ++column) {
            const i32 row = rowOf(column, pass);
            BattleCell* cell = row < 0 ? nullptr : ground.CellAt(column, static_cast<u8>(row));
            if (!Qualifies(cell))
                continue;
            cell->SetDeploymentZone(nation, 1, zoneSide);
            if (++marked == ZoneSize)
                return;
        }
    }
}
} // namespace

void MarkDeploymentZones(BattleGround& ground, NationId side0Nation, NationId side1Nation)
{
    MarkZone(ground, side0Nation, 1, [](u8 column, u8 pass) { return LastRow(column) - pass; });
    MarkZone(ground, side1Nation, 0, [](u8, u8 pass) { return static_cast<i32>(pass); });
}
