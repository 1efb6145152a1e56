#pragma once
// Where a generated battleground is painted: the battle screen shows it, the tests record it.
// Columns run 0..5 and rows 0..7 in even columns, 0..6 in odd ones.
#include "core/Types.h"

class ICanvas {
public:
    virtual ~ICanvas() = default;
    // The cell gets a terrain code (0..11, or 667 for a bridge cell) and the course flag (1: the
    // rules treat the cell as river).
    virtual void SetCellTerrain(i32 column, i32 row, u16 terrain, u8 courseFlag) = 0;
    // The cell carries a river piece between two direction codes 0..5; bridge is 1 on a bridge cell.
    virtual void SetCourse(i32 column, i32 row, u8 entry, u8 exit, u8 bridge) = 0;
    // The terrain of the map's dominant share, from which the canvas picks its set of tile looks.
    virtual void SetBackground(u16 terrain) = 0;
};
