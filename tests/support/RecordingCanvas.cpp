/*
 * Keeps painting calls in two forms: text lines in call order, and a map from (column, row) to the
 * latest values of each cell. The lines show order and repeats, while the cells show the outcome
 * and count how often each was named. MapText draws from the cells and the background alone, so
 * different call orders that end in the same state print the same map.
 */
#include "support/RecordingCanvas.h"

#include <algorithm>

namespace testsupport {

namespace {

char TerrainLetter(u16 terrain)
{
    static constexpr char Letters[] = "pfwhmrxbatgu";
    // The terrain number is the index. Subtracting one leaves out the closing zero of the string,
    // so 0 to 11 find a letter and 12 does not.
    if (terrain < sizeof(Letters) - 1)
        return Letters[terrain];
    return terrain == 667 ? '_' : '?';
}

std::string CellText(const RecordingCanvas::Cell& cell)
{
    std::string text(1, TerrainLetter(cell.terrain));
    // Both forms are four characters wide so that cells line up: a flagged woodland cell reads "W"
    // and three blanks, a river piece from 1 to 4 on river terrain reads "r~14".
    if (cell.courseCalls == 0) {
        if (cell.courseFlag && text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        return text + "   ";
    }
    text += cell.bridge ? '#' : '~';
    // Directions above 9 print as 9 to stay one character wide.
    text += static_cast<char>('0' + std::min<u8>(cell.entry, 9));
    text += static_cast<char>('0' + std::min<u8>(cell.exit, 9));
    return text;
}

} // namespace

void RecordingCanvas::SetCellTerrain(i32 column, i32 row, u16 terrain, u8 courseFlag)
{
    calls_.push_back("terrain " + std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(terrain) +
                     " " + std::to_string(courseFlag));
    Cell& cell = cells_[{column, row}];
    ++cell.terrainCalls;
    cell.terrain = terrain;
    cell.courseFlag = courseFlag;
}

void RecordingCanvas::SetCourse(i32 column, i32 row, u8 entry, u8 exit, u8 bridge)
{
    calls_.push_back("course " + std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(entry) + " " +
                     std::to_string(exit) + " " + std::to_string(bridge));
    // The first call for a cell creates it with zeros, so a cell that got a course but no terrain
    // prints as "p".
    Cell& cell = cells_[{column, row}];
    ++cell.courseCalls;
    cell.entry = entry;
    cell.exit = exit;
    cell.bridge = bridge;
}

void RecordingCanvas::SetBackground(u16 terrain)
{
    calls_.push_back("background " + std::to_string(terrain));
    ++backgroundCalls_;
    background_ = terrain;
}

std::string RecordingCanvas::CallLog() const
{
    std::string log;
    for (const std::string& call : calls_)
        log += call + "\n";
    return log;
}

const RecordingCanvas::Cell* RecordingCanvas::CellAt(i32 column, i32 row) const
{
    const auto found = cells_.find({column, row});
    return found == cells_.end() ? nullptr : &found->second;
}

std::string RecordingCanvas::MapText() const
{
    std::string text = "background " + std::string(1, TerrainLetter(background_)) + "\n";
    // Stays -1 without cells, which leaves just the background line. Cells in negative columns are
    // recorded but not printed.
    i32 lastColumn = -1;
    for (const auto& [at, cell] : cells_)
        lastColumn = std::max(lastColumn, at.first);
    for (i32 column = lastColumn; column >= 0; --column) {
        std::string line = std::to_string(column) + (column % 2 != 0 ? "    " : " ");
        // The map is sorted by column, then row, so the cells of a line come in rising row order.
        // A row that was never named leaves no gap.
        for (const auto& [at, cell] : cells_)
            if (at.first == column)
                line += " " + CellText(cell) + " ";
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

} // namespace testsupport
