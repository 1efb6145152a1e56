#pragma once
// A canvas that keeps every painting call of a generated battleground and prints the map as text.
//
// In the printed map each line is one column of the battle grid, the last column on top, as the
// battle screen stacks them; odd columns are indented by half a cell. A cell reads as its terrain
// letter followed by its river piece: "~" and the entry and exit directions for a river cell, "#"
// and the directions for a bridge. Letters: p plain (0), f fields (1), w woodland (2), h hills
// (3), m marsh (4), r river (5), x impassable (6), b barren (7), a farmland (8), t thicket (9),
// g high ground (10), u mud (11), _ no terrain (667), ? anything else; upper case when the
// course flag is set without a river piece.
#include "battle/ICanvas.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class RecordingCanvas : public ICanvas {
public:
    struct Cell {
        u32 terrainCalls = 0;
        u32 courseCalls = 0;
        u16 terrain = 0;
        u8 courseFlag = 0;
        u8 entry = 0;
        u8 exit = 0;
        u8 bridge = 0;
    };

    void SetCellTerrain(i32 column, i32 row, u16 terrain, u8 courseFlag) override;
    void SetCourse(i32 column, i32 row, u8 entry, u8 exit, u8 bridge) override;
    void SetBackground(u16 terrain) override;

    // One line per call, in call order: "background T", "terrain C R T F", "course C R E X B".
    const std::vector<std::string>& Calls() const { return calls_; }
    std::string CallLog() const;
    u32 BackgroundCalls() const { return backgroundCalls_; }
    u16 Background() const { return background_; }
    // Every cell a call named, by (column, row), with what it was last given.
    const std::map<std::pair<i32, i32>, Cell>& Cells() const { return cells_; }
    // Null when no call named the cell.
    const Cell* CellAt(i32 column, i32 row) const;
    // The map as text, background first.
    std::string MapText() const;

private:
    std::vector<std::string> calls_;
    std::map<std::pair<i32, i32>, Cell> cells_;
    u32 backgroundCalls_ = 0;
    u16 background_ = 0;
};

} // namespace testsupport
