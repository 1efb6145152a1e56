#pragma once
// Paints a generated battleground onto a battlefield: each painting call becomes the state of one
// cell and the picture that shows it, chosen by the battle graphics' pickers. The battle screen
// paints through it, and so does a battle fought without a screen, so that both draw the same
// random numbers. Calls for cells outside the grid are ignored.
#include "battle/ICanvas.h"
#include "core/Types.h"

class BattleCell;
class BattleGround;
class FactionSpriteCache;

// The river piece 0..8 a course between two hex directions shows, whichever way it runs; the
// same direction twice, neighbouring directions and directions above 5 give the straight piece 0.
u16 CoursePieceBetween(u32 entry, u32 exit);

class BattleCanvas : public ICanvas {
public:
    // Without pictures (a battle fought without a window) the cells get their state alone, the
    // random looks still drawn so that a seed paints the same map either way.
    BattleCanvas(BattleGround& ground, FactionSpriteCache& graphics, u8 pictures = 1)
        : ground_(ground), graphics_(graphics), pictures_(pictures)
    {
    }

    void SetCellTerrain(i32 column, i32 row, u16 terrain, u8 courseFlag) override;
    void SetCourse(i32 column, i32 row, u8 entry, u8 exit, u8 bridge) override;
    void SetBackground(u16 terrain) override;

    // The map of a battle that was given no creator: background 0 and terrain 0 on every cell.
    void PaintPlain();

private:
    BattleCell* Cell(i32 column, i32 row) const;

    BattleGround& ground_;
    FactionSpriteCache& graphics_;
    u8 pictures_;
};
