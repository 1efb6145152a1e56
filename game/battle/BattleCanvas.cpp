/*
 * Turns painting calls into cell state first and a picture second. Cell maps a column and row to a
 * cell or null, and the setters return early on null, before any random look is drawn. With
 * pictures off the frame pickers stand in for the sprite pickers, and the cell's state is set all
 * the same.
 */
#include "battle/BattleCanvas.h"

#include "battle/BattleGround.h"
#include "battle/BattleTerrain.h"
#include "battle/FactionSpriteCache.h"

#include <utility>

namespace {
// The unordered direction pairs of pieces 0..8.
constexpr std::pair<u32, u32> PieceDirections[] = {{2, 5}, {2, 4}, {1, 5}, {0, 2}, {3, 5},
                                                   {1, 4}, {0, 3}, {1, 3}, {0, 4}};
constexpr u16 PlainBackground = 0;
constexpr u16 PlainTerrain = 0;
} // namespace

// Entry 5 with exit 2 matches the pair {2, 5} and gives piece 0; 4 with 0 gives piece 8.
u16 CoursePieceBetween(u32 entry, u32 exit)
{
    for (u16 piece = 0; piece < std::size(PieceDirections); ++piece) {
        const auto [a, b] = PieceDirections[piece];
        if ((entry == a && exit == b) || (entry == b && exit == a))
            return piece;
    }
    return 0;
}

BattleCell* BattleCanvas::Cell(i32 column, i32 row) const
{
    // The range is checked before the casts to u8, which would turn row 256 into row 0.
    if (column < 0 || row < 0 || column >= BattleGround::ColumnCount || row > 255)
        return nullptr;
    const u8 c = static_cast<u8>(column);
    const u8 r = static_cast<u8>(row);
    return BattleGround::IsValidCell(r, c) ? ground_.CellAt(c, r) : nullptr;
}

void BattleCanvas::SetCellTerrain(i32 column, i32 row, u16 terrain, u8 courseFlag)
{
    BattleCell* cell = Cell(column, row);
    if (!cell)
        return;
    cell->SetCourse(courseFlag);
    cell->ClearCoursePiece();
    cell->SetTerrain(terrain);
    // None has no tile of its own, so nothing is picked for it.
    if (terrain == BattleTerrain::None)
        return;
    if (pictures_)
        cell->SetTileSprite(graphics_.PickTileSprite(terrain));
    else
        graphics_.PickTileFrame(terrain);
}

void BattleCanvas::SetCourse(i32 column, i32 row, u8 entry, u8 exit, u8 bridge)
{
    BattleCell* cell = Cell(column, row);
    if (!cell)
        return;
    const u16 piece = CoursePieceBetween(entry, exit);
    cell->SetCoursePiece(piece);
    // Under a bridge the cell reads as terrain 0, unless its course flag is set, which makes it
    // River.
    cell->SetTerrain(bridge ? BattleTerrain::None : BattleTerrain::Impassable);
    if (!pictures_) {
        graphics_.PickCourseFrame(piece);
        return;
    }
    cell->SetTileSprite(graphics_.PickCourseSprite(piece));
    if (bridge)
        cell->SetCourseSprite(FactionSpriteCache::BridgeSprite(piece));
}

void BattleCanvas::SetBackground(u16 terrain)
{
    // Only terrain 1 selects variant 0, so the plain background 0 selects variant 1.
    graphics_.SetTerrainVariant(terrain == 1 ? 0 : 1);
}

void BattleCanvas::PaintPlain()
{
    SetBackground(PlainBackground);
    ground_.ForEachCell([this](BattleCell& cell) { SetCellTerrain(cell.Column(), cell.Row(), PlainTerrain, 0); });
}
