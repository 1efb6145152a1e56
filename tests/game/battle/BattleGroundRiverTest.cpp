// River courses: where a river starts, how its pieces join from edge to edge, and where its
// bridges go.
#include "battle/BattleGroundGenerator.h"
#include "game/battle/GeneratorTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace generatortest;

GenCell& Cell(BattleGroundGenerator& generator, Place p)
{
    return *generator.CellAt(static_cast<u8>(p.first), static_cast<u8>(p.second));
}

// A 6 x 8 working grid painted with terrain 0.
void PlainGrid(BattleGroundGenerator& generator)
{
    generator.SetSize(BattleGroundGenerator::GridColumns, BattleGroundGenerator::GridRows);
    generator.BuildGrid();
    for (const Place& p : GridCells())
        Cell(generator, p).terrain = 0;
}

// Lays a course through the cells in order, as the river walk does.
void LayCourse(BattleGroundGenerator& generator, const std::vector<Place>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        generator.SetCourseThrough(i + 1 < cells.size() ? &Cell(generator, cells[i + 1]) : nullptr,
                                   &Cell(generator, cells[i]), i > 0 ? &Cell(generator, cells[i - 1]) : nullptr);
}

std::set<Place> Bridges(BattleGroundGenerator& generator)
{
    std::set<Place> bridges;
    for (const Place& p : GridCells()) {
        const GenCell& cell = Cell(generator, p);
        if (cell.onCourse && cell.terrain == BattleGroundGenerator::None) {
            EXPECT_EQ(cell.courseFlag, 0);
            bridges.insert(p);
        }
    }
    return bridges;
}

TEST(BattleGroundRiverTest, ARiverStartsOnTheEdgeItsSideNames)
{
    // Side 0 starts in column 0 at row 1 to 4 entering through directions 0 or 1; side 1 in the
    // last row of column 1 or 2 entering through 2; side 2 in the last column at row 1 to 4
    // entering through 3 or 4; side 3 in row 0 of column 1 or 2 entering through 5.
    std::set<u32> sides;
    for (u32 seed = 1; seed <= 200; ++seed) {
        BattleGroundGenerator generator;
        PlainGrid(generator);
        GameRandom::Seed(seed);
        MultiplyWithCarry draws;
        draws.SetState(GameRandom::GetState());
        const u32 side = draws.NextBelow(4);
        Place start;
        std::set<u8> entries;
        switch (side) {
        case 0:
            start = {0, static_cast<i32>(draws.NextBelow(4)) + 1};
            entries = {0, 1};
            break;
        case 1: {
            const i32 column = static_cast<i32>(draws.NextBelow(2)) + 1;
            start = {column, 7 - column % 2};
            entries = {2};
            break;
        }
        case 2:
            start = {5, static_cast<i32>(draws.NextBelow(4)) + 1};
            entries = {3, 4};
            break;
        default:
            start = {static_cast<i32>(draws.NextBelow(2)) + 1, 0};
            entries = {5};
            break;
        }
        sides.insert(side);
        generator.BuildRiver();
        const GenCell& first = Cell(generator, start);
        EXPECT_TRUE(first.onCourse) << "seed " << seed << " side " << side;
        EXPECT_TRUE(entries.count(first.entry)) << "seed " << seed << " side " << side << " entry " << +first.entry;
    }
    EXPECT_EQ(sides.size(), 4u);
}

TEST(BattleGroundRiverTest, ThePiecesRunFromEdgeToEdgeAndBridgesHaveNoTerrain)
{
    // A river over one-share maps: the course is one chain of neighbours; river cells keep the
    // share's terrain with the course flag, bridges are painted 667 and drawn as bridges; a last
    // piece in a middle column leaves through the last row (2) or row 0 (5).
    u32 bridges = 0;
    for (u8 mode : {0, 1}) {
        for (u32 seed = 1; seed <= 150; ++seed) {
            const std::string what = "mode " + std::to_string(mode) + " seed " + std::to_string(seed);
            const RecordingCanvas canvas = GenerateMap(MakeTemplate(mode, 1, {{3, 100}}), seed);
            ExpectCompleteMap(canvas, what);
            const std::vector<Place> chain = ExpectRiverChain(canvas, what);
            ASSERT_GE(chain.size(), 2u) << what;
            for (const auto& [at, cell] : canvas.Cells()) {
                EXPECT_EQ(cell.terrain, cell.courseCalls && cell.bridge ? 667 : 3) << what;
                bridges += cell.bridge;
            }
            const Place last = chain.back();
            if (last.first >= 1 && last.first <= 4) {
                EXPECT_EQ(canvas.CellAt(last.first, last.second)->exit, last.second == 0 ? 5 : 2) << what;
            }
        }
    }
    EXPECT_GT(bridges, 0u);
}

TEST(BattleGroundRiverTest, ACourseOfEightCellsGetsNoRandomBridge)
{
    // Column 2 from row 0 to row 7: the bridge where it reaches the border from the inside, and
    // no draw for a random one.
    BattleGroundGenerator generator;
    PlainGrid(generator);
    std::vector<Place> column;
    for (i32 r = 0; r < 8; ++r)
        column.push_back({2, r});
    LayCourse(generator, column);
    GameRandom::Seed(5);
    const GameRandom::State before = GameRandom::GetState();
    generator.TrimCourse(&Cell(generator, {2, 0}), nullptr);
    EXPECT_EQ(GameRandom::GetState(), before);
    EXPECT_EQ(Bridges(generator), (std::set<Place>{{2, 6}}));

    // Ten cells inside the grid before the border: one draw per cell, at most eight, until one
    // below 20 makes that cell a bridge.
    const std::vector<Place> course{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}};
    u32 seedWithBridge = 0;
    for (u32 seed = 1; seed <= 50; ++seed) {
        BattleGroundGenerator longer;
        PlainGrid(longer);
        LayCourse(longer, course);
        GameRandom::Seed(seed);
        MultiplyWithCarry draws;
        draws.SetState(GameRandom::GetState());
        longer.TrimCourse(&Cell(longer, course.front()), nullptr);
        std::set<Place> expected{{2, 1}};
        for (std::size_t k = 0; k < 8; ++k)
            if (draws.NextBelow(100) < 20) {
                expected.insert(course[k]);
                seedWithBridge = seed;
                break;
            }
        EXPECT_EQ(Bridges(longer), expected) << "seed " << seed;
        EXPECT_EQ(GameRandom::GetState(), draws.GetState()) << "seed " << seed;
    }
    EXPECT_NE(seedWithBridge, 0u);
}

TEST(BattleGroundRiverTest, LandTheRiverCutsOffGetsABridge)
{
    // (0, 0) closed in by river on (0, 1) and (1, 0): the first of them in the neighbour order
    // becomes a bridge; the rest of the river stays.
    BattleGroundGenerator generator;
    PlainGrid(generator);
    GameRandom::Seed(1);
    LayCourse(generator, {{0, 1}, {1, 0}});
    generator.JoinPockets();
    EXPECT_EQ(Bridges(generator), (std::set<Place>{{0, 1}}));
    EXPECT_EQ(Cell(generator, {1, 0}).courseFlag, 1);

    // Land walled in by impassable terrain alone gets no bridge, and does not keep a pocket of
    // the river's, later in grid order, from getting one.
    BattleGroundGenerator walled;
    PlainGrid(walled);
    Cell(walled, {0, 1}).terrain = 6;
    Cell(walled, {1, 0}).terrain = 6;
    LayCourse(walled, {{3, 6}, {4, 6}, {5, 6}});
    walled.JoinPockets();
    EXPECT_EQ(Bridges(walled), (std::set<Place>{{4, 6}}));

    // Over many generated maps with rivers every cell reaches every other.
    u32 maps = 0;
    for (u32 seed = 1; seed <= 1500; ++seed) {
        const RecordingCanvas canvas = GenerateMap(MakeTemplate(seed % 2, 1, {{0, 70}, {2, 30}}), seed);
        EXPECT_TRUE(AllLandConnected(canvas)) << "seed " << seed << "\n" << canvas.MapText();
        ++maps;
    }
    EXPECT_EQ(maps, 1500u);
}

} // namespace
