#pragma once
// Templates, generated maps and the checks every generated map must pass, for the battleground
// generator's tests.
#include "battle/BattleGround.h"
#include "battle/BattleGroundCreator.h"
#include "battle/BattleGroundTemplates.h"
#include "core/GameRandom.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace generatortest {

using testsupport::RecordingCanvas;
using Place = std::pair<i32, i32>;  // column, row

struct ShareSpec {
    u16 terrain;
    u16 percent;
    u8 flag1 = 0;
};

inline BattleGroundTemplate MakeTemplate(u8 mode, u8 rivers, const std::vector<ShareSpec>& shares)
{
    BattleGroundTemplate t;
    t.mode = mode;
    t.rivers = rivers;
    for (const ShareSpec& s : shares)
        t.shares.push_back({s.terrain, s.percent, 0, 0, s.flag1});
    return t;
}

// One map of the template, the game generator seeded first.
inline RecordingCanvas GenerateMap(const BattleGroundTemplate& t, u32 seed)
{
    GameRandom::Seed(seed);
    RecordingCanvas canvas;
    GeneratedBattleGroundCreator(&t).Create(&canvas);
    return canvas;
}

// Cells per painted terrain code.
inline std::map<u16, u32> TerrainCounts(const RecordingCanvas& canvas)
{
    std::map<u16, u32> counts;
    for (const auto& [at, cell] : canvas.Cells())
        ++counts[cell.terrain];
    return counts;
}

inline bool IsCell(Place p)
{
    return p.first >= 0 && p.second >= 0 && p.first < 256 && p.second < 256 &&
           BattleGround::IsValidCell(static_cast<u8>(p.second), static_cast<u8>(p.first));
}

// Every cell of the battle grid, columns then rows in order.
inline std::vector<Place> GridCells()
{
    std::vector<Place> cells;
    for (i32 c = 0; c < 6; ++c)
        for (i32 r = 0; r < 8; ++r)
            if (IsCell({c, r}))
                cells.push_back({c, r});
    return cells;
}

// The position in a direction code: 0 (c - 1, r' - 1), 1 (c - 1, r'), 2 (c, r + 1),
// 3 (c + 1, r'), 4 (c + 1, r' - 1), 5 (c, r - 1), with r' = r + 1 in odd columns.
inline Place InDirection(Place p, u8 direction)
{
    const auto [c, r] = p;
    const i32 rr = c % 2 != 0 ? r + 1 : r;
    static constexpr std::array<std::array<i32, 2>, 6> Steps{{{-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {1, -1}, {0, -1}}};
    const auto& step = Steps.at(direction);
    return step[0] == 0 ? Place{c, r + step[1]} : Place{c + step[0], rr + step[1]};
}

inline bool IsRiver(const RecordingCanvas::Cell& cell)
{
    return cell.courseCalls > 0 && cell.courseFlag;
}

// The calls make a whole map: the background first and once, every cell of the grid painted
// exactly once and nothing else, course pieces only on painted cells, at most once each and right
// after the cell's terrain.
inline void ExpectCompleteMap(const RecordingCanvas& canvas, const std::string& what)
{
    ASSERT_FALSE(canvas.Calls().empty()) << what;
    EXPECT_EQ(canvas.Calls().front().rfind("background ", 0), 0u) << what;
    EXPECT_EQ(canvas.BackgroundCalls(), 1u) << what;
    std::set<Place> painted;
    for (const auto& [at, cell] : canvas.Cells()) {
        EXPECT_TRUE(IsCell(at)) << what << ": a call for (" << at.first << ", " << at.second << ")";
        EXPECT_EQ(cell.terrainCalls, 1u) << what << " at (" << at.first << ", " << at.second << ")";
        EXPECT_LE(cell.courseCalls, 1u) << what;
        EXPECT_NE(cell.terrain, 666) << what << ": a cell left unassigned";
        painted.insert(at);
    }
    EXPECT_EQ(painted.size(), 45u) << what;
    for (std::size_t i = 1; i < canvas.Calls().size(); ++i) {
        const std::string& call = canvas.Calls()[i];
        if (call.rfind("course ", 0) == 0) {
            const std::string cell = call.substr(7, call.find(' ', call.find(' ', 7) + 1) - 7);
            EXPECT_EQ(canvas.Calls()[i - 1].rfind("terrain " + cell + " ", 0), 0u) << what << ": " << call;
        }
    }
}

// The river is one chain of neighbouring cells from the edge to the edge: each piece's entry
// leads to the piece before it (whose exit leads back) or, for the first piece only, off the
// grid, and likewise its exit. River cells keep their painted terrain with the course flag;
// bridge cells are painted 667 without it. Returns the chain from its first cell.
inline std::vector<Place> ExpectRiverChain(const RecordingCanvas& canvas, const std::string& what)
{
    std::vector<Place> pieces;
    std::optional<Place> first;
    for (const auto& [at, cell] : canvas.Cells()) {
        if (cell.courseCalls == 0)
            continue;
        pieces.push_back(at);
        EXPECT_LT(cell.entry, 6) << what;
        EXPECT_LT(cell.exit, 6) << what;
        if (cell.entry >= 6 || cell.exit >= 6)
            return {};
        if (cell.bridge) {
            EXPECT_EQ(cell.terrain, 667) << what;
            EXPECT_EQ(cell.courseFlag, 0) << what;
        } else {
            EXPECT_LT(cell.terrain, 12) << what;
            EXPECT_EQ(cell.courseFlag, 1) << what;
        }
        const Place from = InDirection(at, cell.entry);
        const Place to = InDirection(at, cell.exit);
        if (IsCell(from)) {
            const RecordingCanvas::Cell* before = canvas.CellAt(from.first, from.second);
            EXPECT_TRUE(before && before->courseCalls && InDirection(from, before->exit) == at) << what;
        } else {
            EXPECT_FALSE(first) << what << ": two pieces enter from the edge";
            first = at;
        }
        if (IsCell(to)) {
            const RecordingCanvas::Cell* after = canvas.CellAt(to.first, to.second);
            EXPECT_TRUE(after && after->courseCalls && InDirection(to, after->entry) == at) << what;
        }
    }
    if (pieces.empty())
        return {};
    EXPECT_TRUE(first) << what << ": no piece enters from the edge";
    if (!first)
        return {};
    std::vector<Place> chain{*first};
    for (Place at = *first; chain.size() <= pieces.size();) {
        const RecordingCanvas::Cell& cell = *canvas.CellAt(at.first, at.second);
        at = InDirection(at, cell.exit);
        if (!IsCell(at))
            break;
        chain.push_back(at);
    }
    EXPECT_EQ(chain.size(), pieces.size()) << what << ": the pieces are not one chain";
    return chain;
}

// Cells a unit can stand on: not river (bridges are) and not painted 5 or 6.
inline bool IsPassable(const RecordingCanvas::Cell& cell)
{
    return !cell.courseFlag && cell.terrain != 5 && cell.terrain != 6;
}

// Every cell a unit can stand on reaches every other one.
inline bool AllLandConnected(const RecordingCanvas& canvas)
{
    std::set<Place> land;
    for (const auto& [at, cell] : canvas.Cells())
        if (IsPassable(cell))
            land.insert(at);
    if (land.empty())
        return true;
    std::set<Place> reached{*land.begin()};
    std::deque<Place> open{*land.begin()};
    while (!open.empty()) {
        const Place at = open.front();
        open.pop_front();
        for (u8 d = 0; d < 6; ++d) {
            const Place next = InDirection(at, d);
            if (land.count(next) && reached.insert(next).second)
                open.push_back(next);
        }
    }
    return reached.size() == land.size();
}

} // namespace generatortest
