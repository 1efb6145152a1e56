// The battleground generator's terrain: how the shares divide the 45 cells, the order they are
// painted in, when each mode turns to the fill, and what reaches the canvas.
#include "battle/BattleGroundGenerator.h"
#include "game/battle/GeneratorTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace generatortest;

// The cells a scatter step drawn at (c, r) covers: the cell and its neighbours.
std::set<Place> Patch(i32 c, i32 r)
{
    std::set<Place> patch;
    const i32 second = c % 2 != 0 ? r + 1 : r - 1;
    for (const Place& p : {Place{c, r}, Place{c, r + 1}, Place{c, r - 1}, Place{c + 1, r}, Place{c + 1, second},
                          Place{c - 1, r}, Place{c - 1, second}})
        if (IsCell(p))
            patch.insert(p);
    return patch;
}

// Non-first-share cells in grid order.
std::vector<u16> TerrainsInGridOrderExcept(const RecordingCanvas& canvas, u16 terrain)
{
    std::vector<u16> terrains;
    for (const Place& p : GridCells()) {
        const u16 t = canvas.CellAt(p.first, p.second)->terrain;
        if (t != terrain)
            terrains.push_back(t);
    }
    return terrains;
}

TEST(BattleGroundGeneratorTest, SharesDivideTheCellsAndTheLargestBecomesTheBackground)
{
    struct Case {
        const char* name;
        std::vector<u16> percents;
        std::vector<u32> cells;   // share i is painted with terrain i + 1
        u16 background;
    };
    const Case cases[] = {
        // 22.5 and 22.5: the dropped cell goes to the last of the equal shares.
        {"50/50", {50, 50}, {22, 23}, 2},
        {"60/30/10", {60, 30, 10}, {28, 13, 4}, 1},
        {"thirds", {33, 33, 34}, {14, 14, 17}, 3},
        {"one share", {100}, {45}, 1},
        {"a zero share", {0, 100}, {0, 45}, 2},
        {"all zero", {0, 0}, {0, 45}, 2},
        // More shares than cells: painting stops when every cell has its terrain.
        {"80/80", {80, 80}, {9, 36}, 2},
        {"200/50", {200, 50}, {45, 0}, 1},
    };
    for (const Case& c : cases) {
        std::vector<ShareSpec> shares;
        for (std::size_t i = 0; i < c.percents.size(); ++i)
            shares.push_back({static_cast<u16>(i + 1), c.percents[i]});
        for (u8 mode : {0, 1}) {
            for (u32 seed = 1; seed <= 5; ++seed) {
                const std::string what = std::string(c.name) + " mode " + std::to_string(mode) + " seed " +
                                         std::to_string(seed);
                const RecordingCanvas canvas = GenerateMap(MakeTemplate(mode, 0, shares), seed);
                ExpectCompleteMap(canvas, what);
                const std::map<u16, u32> counts = TerrainCounts(canvas);
                for (std::size_t i = 0; i < c.cells.size(); ++i) {
                    const auto found = counts.find(static_cast<u16>(i + 1));
                    EXPECT_EQ(found == counts.end() ? 0u : found->second, c.cells[i]) << what << " share " << i;
                }
                EXPECT_EQ(canvas.Background(), c.background) << what;
            }
        }
    }
}

TEST(BattleGroundGeneratorTest, TheLargestShareIsPaintedFirst)
{
    // 50/50 in patches: the first patch, drawn column first, is all of the second share.
    const BattleGroundTemplate halves = MakeTemplate(0, 0, {{1, 50}, {2, 50}});
    for (u32 seed = 1; seed <= 20; ++seed) {
        GameRandom::Seed(seed);
        MultiplyWithCarry draws;
        draws.SetState(GameRandom::GetState());
        const i32 c = static_cast<i32>(draws.NextBelow(6));
        const i32 r = static_cast<i32>(draws.NextBelow(8));
        const RecordingCanvas canvas = GenerateMap(halves, seed);
        for (const Place& p : Patch(c, r))
            EXPECT_EQ(canvas.CellAt(p.first, p.second)->terrain, 2) << "seed " << seed;
    }
}

TEST(BattleGroundGeneratorTest, PatchesTurnToTheFillAt32AssignedCells)
{
    // One share in patches: steps of two draws each until 32 cells are covered, then the fill,
    // which draws nothing.
    const BattleGroundTemplate plain = MakeTemplate(0, 0, {{0, 100}});
    for (u32 seed = 1; seed <= 40; ++seed) {
        GameRandom::Seed(seed);
        MultiplyWithCarry draws;
        draws.SetState(GameRandom::GetState());
        std::set<Place> covered;
        while (covered.size() < 32) {
            const i32 c = static_cast<i32>(draws.NextBelow(6));
            const i32 r = static_cast<i32>(draws.NextBelow(8));
            const std::set<Place> patch = Patch(c, r);
            covered.insert(patch.begin(), patch.end());
        }
        GenerateMap(plain, seed);
        EXPECT_EQ(GameRandom::GetState(), draws.GetState()) << "seed " << seed;
    }
}

TEST(BattleGroundGeneratorTest, RegionsTurnToTheFillAt37AssignedCells)
{
    // The draws a map takes after its first region: the first region grows the same way whatever
    // follows it, so two templates whose first region has the same size end on the same
    // generator state exactly when neither draws after it.
    const auto stateAfter = [](const std::vector<ShareSpec>& shares, u32 seed) {
        GenerateMap(MakeTemplate(1, 0, shares), seed);
        return GameRandom::GetState();
    };
    for (u32 seed = 1; seed <= 20; ++seed) {
        // 37 cells (80/10/10 and 82/18): the rest is filled, without a draw, in grid order, the
        // last of the two equal shares first.
        const RecordingCanvas canvas = GenerateMap(MakeTemplate(1, 0, {{1, 80}, {2, 10}, {3, 10}}), seed);
        EXPECT_EQ(TerrainsInGridOrderExcept(canvas, 1), (std::vector<u16>{3, 3, 3, 3, 2, 2, 2, 2})) << "seed " << seed;
        EXPECT_EQ(stateAfter({{1, 80}, {2, 10}, {3, 10}}, seed), stateAfter({{1, 82}, {2, 18}}, seed)) << "seed " << seed;
        // 36 cells (77/11/12 and 80/20): the next region still grows, drawing as it goes.
        EXPECT_NE(stateAfter({{1, 77}, {2, 11}, {3, 12}}, seed), stateAfter({{1, 80}, {2, 20}}, seed)) << "seed " << seed;
    }
}

TEST(BattleGroundGeneratorTest, AModeOtherThanZeroOrOneIsGeneratedAsPatches)
{
    const std::vector<ShareSpec> shares{{0, 60}, {2, 30}, {3, 10}};
    for (u32 seed = 1; seed <= 5; ++seed) {
        const std::string patches = GenerateMap(MakeTemplate(0, 1, shares), seed).CallLog();
        for (u8 mode : {2, 255})
            EXPECT_EQ(GenerateMap(MakeTemplate(mode, 1, shares), seed).CallLog(), patches) << "mode " << +mode;
    }
}

TEST(BattleGroundGeneratorTest, AFlaggedShareGetsTheCourseFlagWithoutRiverPieces)
{
    for (u8 mode : {0, 1}) {
        const RecordingCanvas canvas = GenerateMap(MakeTemplate(mode, 0, {{0, 90}, {4, 10, 1}}), 3);
        ExpectCompleteMap(canvas, "mode " + std::to_string(mode));
        u32 flagged = 0;
        for (const auto& [at, cell] : canvas.Cells()) {
            EXPECT_EQ(cell.courseFlag, cell.terrain == 4 ? 1 : 0);
            EXPECT_EQ(cell.courseCalls, 0u);
            flagged += cell.courseFlag;
        }
        EXPECT_EQ(flagged, 4u);
    }
}

TEST(BattleGroundGeneratorTest, ATemplateWithoutSharesIsPlainGround)
{
    for (u8 mode : {0, 1}) {
        const RecordingCanvas canvas = GenerateMap(MakeTemplate(mode, 0, {}), 1);
        ExpectCompleteMap(canvas, "mode " + std::to_string(mode));
        EXPECT_EQ(canvas.Background(), 0);
        EXPECT_EQ(TerrainCounts(canvas), (std::map<u16, u32>{{0, 45}}));
    }
}

TEST(BattleGroundGeneratorTest, NothingIsPaintedWithoutACanvasOrWithoutASize)
{
    const std::vector<BattleGroundShare> shares{{0, 100}};
    BattleGroundGenerator generator;
    generator.SetSize(6, 8);
    generator.Generate(nullptr, shares);
    EXPECT_EQ(generator.CellAt(0, 0), nullptr);

    RecordingCanvas canvas;
    for (const auto& [columns, rows] : {std::pair<u8, u8>{0, 8}, {6, 0}}) {
        BattleGroundGenerator empty;
        empty.SetSize(columns, rows);
        empty.Generate(&canvas, shares);
    }
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST(BattleGroundGeneratorTest, TheGridHasEightAndSevenCellColumns)
{
    BattleGroundGenerator generator;
    generator.SetSize(6, 8);
    generator.BuildGrid();
    for (i32 c = -1; c <= 6; ++c)
        for (i32 r = -1; r <= 8; ++r) {
            const GenCell* cell = generator.CellAt(static_cast<u8>(c), static_cast<u8>(r));
            ASSERT_EQ(cell != nullptr, IsCell({c, r})) << c << ", " << r;
            if (cell) {
                EXPECT_EQ(cell->column, c);
                EXPECT_EQ(cell->row, r);
                EXPECT_EQ(cell->terrain, 666);
                EXPECT_EQ(cell->entry, 99);
            }
        }
}

} // namespace
