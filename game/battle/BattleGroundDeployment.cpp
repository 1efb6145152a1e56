// Deployment: zone marks, random placement inside a side's zone, and picking units up and
// dropping them on free zone cells or on each other.
#include "battle/BattleGround.h"

#include "core/GameRandom.h"
#include "shell/Sprite.h"
#include "ui/UiFeedback.h"

#include <algorithm>

namespace {
// The first row a side draws from: side 1 stands in rows 0..2, every other side in 5..7.
u8 FirstDeploymentRow(u8 side)
{
    return side == 1 ? 0 : BattleGround::FarDeploymentRow;
}

// Null is answered with false, so cell lookups can be passed in unchecked. A cell with a course is
// refused even when it lies in a zone and is empty.
bool IsFreeZoneCell(const BattleCell* cell)
{
    return cell && !cell->unit && !cell->HasCourse() && cell->InZone();
}
} // namespace

void BattleGround::ClearDeploymentZones()
{
    ForEachCell([](BattleCell& cell) { cell.SetDeploymentZone(NoNation, 0, 1); });
}

// ZoneSide() must differ from the side given: a zone carries the number of the side that may not
// drop there. UpdateHoverCursor makes the same test for the cursor.
bool BattleGround::IsDropCell(const BattleCell* cell, u8 side)
{
    return cell && cell->InZone() && cell->ZoneSide() != side;
}

bool BattleGround::HasFreeDeploymentCell(u8 side) const
{
    const u8 first = FirstDeploymentRow(side);
    for (u8 c = 0; c < ColumnCount; ++c) {
        for (u8 r = first; r < first + DeploymentRows; ++r) {
            if (IsFreeZoneCell(CellAt(c, r)))
                return true;
        }
    }
    return false;
}

// Draws again until a free cell turns up, so the loop ends only because HasFreeDeploymentCell has
// found one first. Both must keep the same rows and the same test, or the loop could run forever.
BattleCell* BattleGround::DrawDeploymentCell(u8 side) const
{
    if (!HasFreeDeploymentCell(side))
        return nullptr;
    const u8 first = FirstDeploymentRow(side);
    for (;;) {
        const u8 column = static_cast<u8>(GameRandom::Next() % ColumnCount);
        const u8 row = static_cast<u8>(GameRandom::Next() % DeploymentRows + first);
        BattleCell* cell = CellAt(column, row);
        if (IsFreeZoneCell(cell))
            return cell;
    }
}

BattleCell* BattleGround::FirstFreeZoneCell(u8 side) const
{
    BattleCell* found = nullptr;
    ForEachCell([&](BattleCell& cell) {
        // ForEachCell visits the whole grid, so the test of found is what keeps the first match
        // instead of the last.
        if (!found && IsFreeZoneCell(&cell) && IsDropCell(&cell, side))
            found = &cell;
    });
    return found;
}

// Takes the unit over in either case. When neither the side's three rows nor the whole grid has a
// free cell, the unit goes to offField_ and the result is false.
bool BattleGround::PlaceUnitRandomly(std::unique_ptr<BattleUnit> unit, u8 side)
{
    BattleCell* cell = DrawDeploymentCell(side);
    if (!cell)
        cell = FirstFreeZoneCell(side);
    if (!cell) {
        offField_.push_back(std::move(unit));
        return false;
    }
    PlaceUnit(std::move(unit), *cell);
    return true;
}

void BattleGround::PlaceArmyRandomly(Units& units, u8 side)
{
    constexpr std::size_t MaxPlacedUnits = 6;
    const std::size_t count = std::min(units.size(), MaxPlacedUnits);
    for (std::size_t placed = 0; placed < count; ++placed) {
        std::size_t pick = 0;
        // Slots already moved from are null and are drawn again. With 8 units, 6 are placed and 2
        // stay in the vector after the erase. The vector must come in without nulls, otherwise the
        // draw may find nothing left to pick.
        do
            pick = GameRandom::Next() % units.size();
        while (!units[pick]);
        PlaceUnitRandomly(std::move(units[pick]), side);
    }
    std::erase(units, nullptr);
}

// The first click picks up an own unit, the second drops it. A drop outside the zone, or off the
// grid, puts the unit back on its cell and returns false.
bool BattleGround::DeploymentClick(u8 side, f32 x, f32 y)
{
    BattleCell* cell = CellAtPoint(x, y);
    if (dragged_ && !IsDropCell(cell, side)) {
        dragged_->RefreshPosition();
        dragged_ = nullptr;
        return false;
    }
    if (!cell)
        return false;
    if (!dragged_) {
        // Only the deploying side's own units: in a hot-seat battle the other side's hidden
        // units stand on the grid too.
        if (!cell->unit || cell->unit->Side() != side)
            return false;
        dragged_ = cell->unit;
        return true;
    }
    // Dropping a unit on the cell it already stands on swaps it with itself, which leaves it in
    // place.
    if (cell->unit)
        SwapUnits(*dragged_, *cell->unit);
    else
        MoveUnitToCell(*dragged_, *cell);
    Unhighlight(hovered_);
    hovered_ = cell;
    dragged_ = nullptr;
    UiFeedback::PlayEffect(SoundButton1);
    return true;
}

void BattleGround::DragHeldUnit(f32 x, f32 y)
{
    if (!dragged_)
        return;
    const Sprite* picture = dragged_->GetSprite();
    const f32 halfWidth = picture ? 0.5f * picture->Shape()->Width() : 0.0f;
    const f32 halfHeight = picture ? 0.5f * picture->Shape()->Height() : 0.0f;
    dragged_->SetPosition(x - halfWidth, y - halfHeight);
}

void BattleGround::SwapUnits(BattleUnit& a, BattleUnit& b)
{
    // Both cells are read before either unit changes, since SetCell on one would otherwise lose
    // the cell the other needs. Unit and cell point at each other, so all four links change
    // together.
    BattleCell* cellOfA = a.Cell();
    BattleCell* cellOfB = b.Cell();
    a.SetCell(cellOfB);
    b.SetCell(cellOfA);
    cellOfA->unit = &b;
    cellOfB->unit = &a;
    a.RefreshPosition();
    b.RefreshPosition();
    a.SetPictureColour(false);
    b.SetPictureColour(false);
    UiFeedback::PlayEffect(SoundButton1);
}

void BattleGround::MoveUnitToCell(BattleUnit& unit, BattleCell& cell)
{
    StandOn(unit, cell);
    unit.SetPictureColour(false);
    UiFeedback::PlayEffect(SoundButton1);
}
