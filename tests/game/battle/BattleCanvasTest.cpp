// The battle map painted onto the battlefield: river pieces by their two directions, cells with
// their terrain, course flag and pictures, bridges, the two sets of tile looks, and the deployment
// zones marked on the painted field.
#include "battle/BattleCanvas.h"
#include "battle/DeploymentZones.h"
#include "battle/FactionSpriteCache.h"
#include "campaign/PlayersManager.h"
#include "core/GameRandom.h"
#include "game/battle/BattleTestSupport.h"
#include "game/ui/OverlayFixture.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Six directions, 0 to 5, form 15 unordered pairs. The nine in the table are those that are not
// neighbours when counting round, with 5 next to 0, and a pair's row is its piece number. Piece 0
// has a double role: it is the real piece for directions 2 and 5 and also the answer for a pair
// without a piece.
TEST(CoursePieceTest, EachPieceJoinsItsTwoDirectionsEitherWayAndEverythingElseIsStraight)
{
    const u16 table[9][2] = {{2, 5}, {2, 4}, {1, 5}, {0, 2}, {3, 5}, {1, 4}, {0, 3}, {1, 3}, {0, 4}};
    for (u16 piece = 0; piece < 9; ++piece) {
        EXPECT_EQ(CoursePieceBetween(table[piece][0], table[piece][1]), piece);
        EXPECT_EQ(CoursePieceBetween(table[piece][1], table[piece][0]), piece) << "unordered";
    }
    // Covers neighbouring directions, equal ones and numbers beyond 5, so a caller needs no range
    // check before asking.
    const std::pair<u32, u32> straight[] = {{0, 1}, {1, 0}, {5, 0}, {3, 4}, {2, 2}, {0, 0}, {6, 2}, {2, 9}, {7, 7}};
    for (const auto& [entry, exit] : straight)
        EXPECT_EQ(CoursePieceBetween(entry, exit), 0) << entry << " to " << exit;
}

// The frames drawn for a terrain over many draws.
std::set<u16> FramesDrawn(const FactionSpriteCache& graphics, u32 terrain)
{
    // The largest set expected below has ten frames. If they are drawn evenly, 300 draws miss one
    // of them with a chance of about 10 times 0.9 to the power of 300, which is practically
    // nothing.
    std::set<u16> frames;
    for (int draw = 0; draw < 300; ++draw)
        frames.insert(graphics.PickTileFrame(terrain));
    return frames;
}

// Both ends belong to the set, so 54 to 63 makes ten frames.
std::set<u16> Range(u16 first, u16 last)
{
    std::set<u16> frames;
    for (u16 frame = first; frame <= last; ++frame)
        frames.insert(frame);
    return frames;
}

// The canvas keeps a reference to the graphics cache and passes the choice of looks on to it, so a
// background set through the canvas shows up in what the cache draws. Background 1 selects one set
// and the other backgrounds tried here, 0, 2 and 7, select the second.
TEST(BattleTileLooksTest, TheBackgroundTypeChoosesTheSetOfLooks)
{
    GameRandom::Seed(5);
    FactionSpriteCache graphics;
    battletest::BattleBoard board;
    BattleCanvas canvas(board.ground, graphics);
    struct Case {
        u16 background;
        u32 terrain;
        std::set<u16> frames;
    };
    // Terrains 0 and 9 differ between the sets, while terrain 8 has the same frames in both.
    // Terrains 5, 6 and 667 have the single frame 46, so their draws cannot vary.
    for (const Case& c : {Case{1, 0, Range(0, 2)}, Case{0, 0, Range(22, 26)}, Case{7, 0, Range(22, 26)},
                          Case{1, 9, Range(3, 7)}, Case{2, 9, Range(14, 21)}, Case{1, 8, Range(8, 13)},
                          Case{2, 8, Range(8, 13)}, Case{1, 10, Range(54, 63)}, Case{1, 4, Range(27, 33)},
                          Case{1, 5, {46}}, Case{2, 6, {46}}, Case{2, 667, {46}}}) {
        canvas.SetBackground(c.background);
        EXPECT_EQ(FramesDrawn(graphics, c.terrain), c.frames) << "terrain " << c.terrain << " on " << c.background;
        // A set is sorted, so its first element is the lowest frame, which is the one the base
        // look has to be.
        EXPECT_EQ(graphics.BaseTileFrame(c.terrain), *c.frames.begin());
    }
}

// Piece 0 takes up two frames, which moves the later pieces one further: in variant 0 piece n from
// 1 on has frame 35 + n, so 1 gives 36 and 8 gives 43. In variant 1 piece 8 has frame 53, ten
// higher. Piece 9 lies past the last piece and gets no frame.
TEST(BattleTileLooksTest, RiverPiecesAndBridgesHaveTheirFramesInEachSet)
{
    GameRandom::Seed(5);
    FactionSpriteCache graphics;
    graphics.SetTerrainVariant(0);
    std::set<u16> straight;
    for (int draw = 0; draw < 50; ++draw)
        straight.insert(graphics.PickCourseFrame(0));
    EXPECT_EQ(straight, (std::set<u16>{34, 35})) << "the straight piece has two looks";
    EXPECT_EQ(graphics.PickCourseFrame(1), 36);
    EXPECT_EQ(graphics.PickCourseFrame(8), 43);
    graphics.SetTerrainVariant(1);
    EXPECT_EQ(graphics.PickCourseFrame(8), 53);
    EXPECT_EQ(graphics.PickCourseFrame(9), FactionSpriteCache::NoFrame);
    // The index is the river piece. Nine pieces share three bridge looks, and the tenth entry
    // checks the answer for a number past the end.
    const u16 bridges[] = {0, 0, 0, 1, 1, 2, 2, 2, 2, FactionSpriteCache::NoFrame};
    for (u16 piece = 0; piece < std::size(bridges); ++piece)
        EXPECT_EQ(FactionSpriteCache::BridgeFrame(piece), bridges[piece]) << "piece " << piece;
}

// The painting calls on a battlefield with the battle atlases loaded.
class BattleCanvasTest : public OverlayFixture {
protected:
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // asked for here before layers and atlases are set up on an incomplete base.
    void SetUp() override
    {
        OverlayFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        GLayerManager::Instance()->AddLayers(10);
        FactionSpriteCache::LoadBattleAtlases();
    }
    // The board with its cell sprites and the graphics cache go first, then the atlases their
    // pictures come from, and last the surroundings set up by the base class. From here on the
    // canvas refers to destroyed objects and must not be used.
    void TearDown() override
    {
        board_.reset();
        graphics_.reset();
        FactionSpriteCache::UnloadBattleAtlases();
        OverlayFixture::TearDown();
    }
    BattleCell& Cell(u8 column, u8 row) { return board_->Cell(column, row); }

    // Held by pointer so that TearDown can destroy them early. Members are initialised in the
    // order of declaration, so both have to stay above the canvas, which binds references to what
    // they point to. They are also built before SetUp runs, hence before the atlases are loaded.
    std::unique_ptr<FactionSpriteCache> graphics_ = std::make_unique<FactionSpriteCache>();
    std::unique_ptr<battletest::BattleBoard> board_ = std::make_unique<battletest::BattleBoard>();
    BattleCanvas canvas_{board_->ground, *graphics_};
};

TEST_F(BattleCanvasTest, ACellGetsItsTerrainCourseFlagAndTileAndNothingTurnsItsPictureInto667)
{
    canvas_.SetCellTerrain(2, 3, 9, 1);
    EXPECT_EQ(Cell(2, 3).Terrain(), 9);
    EXPECT_EQ(Cell(2, 3).HasCourse(), 1);
    // The pointer is kept to show later that the same sprite object is still in place, not a new
    // one that looks alike.
    const Sprite* forest = Cell(2, 3).TileSprite();
    ASSERT_NE(forest, nullptr);
    canvas_.SetCellTerrain(2, 3, 667, 0);
    EXPECT_EQ(Cell(2, 3).Terrain(), 667);
    EXPECT_EQ(Cell(2, 3).HasCourse(), 0);
    EXPECT_EQ(Cell(2, 3).TileSprite(), forest) << "667 leaves the picture as it was";
    canvas_.SetCellTerrain(1, 5, 667, 0);
    EXPECT_EQ(Cell(1, 5).TileSprite(), nullptr) << "and makes none";
    // The grid has six columns; even columns have eight rows and odd ones seven. Row 7 is thus
    // outside in column 1, though it exists in column 0.
    for (const auto& [column, row] : std::vector<std::pair<i32, i32>>{{-1, 0}, {6, 0}, {1, 7}, {0, 8}, {3, -2}}) {
        canvas_.SetCellTerrain(column, row, 4, 1);
        canvas_.SetCourse(column, row, 0, 3, 1);
    }
    SUCCEED() << "painting outside the grid is ignored";
}

TEST_F(BattleCanvasTest, ARiverPieceIsImpassableWithoutABridgeAndOpenGroundWithOne)
{
    // The ground comes before the river piece, since setting a cell's terrain drops any piece it
    // had. The two calls in the opposite order would leave no river.
    canvas_.SetCellTerrain(0, 2, 0, 1);
    // Directions 4 and 2 are the pair of piece 1. The last argument is the bridge: with 0 the cell
    // becomes terrain 6, and with 1, as on the next cell, it becomes 667 and gets a second sprite.
    canvas_.SetCourse(0, 2, 4, 2, 0);
    EXPECT_EQ(Cell(0, 2).Terrain(), 6);
    EXPECT_EQ(Cell(0, 2).CoursePieceShown(), 1);
    EXPECT_EQ(Cell(0, 2).CoursePiece(), 1);
    EXPECT_EQ(Cell(0, 2).HasCourse(), 1) << "the course flag stays";
    EXPECT_NE(Cell(0, 2).TileSprite(), nullptr);
    EXPECT_EQ(Cell(0, 2).CourseSprite(), nullptr);

    canvas_.SetCellTerrain(0, 3, 0, 1);
    // Directions 0 and 3 are the pair of piece 6.
    canvas_.SetCourse(0, 3, 0, 3, 1);
    EXPECT_EQ(Cell(0, 3).Terrain(), 667);
    EXPECT_EQ(Cell(0, 3).CoursePiece(), 6);
    EXPECT_NE(Cell(0, 3).TileSprite(), nullptr);
    EXPECT_NE(Cell(0, 3).CourseSprite(), nullptr) << "the bridge";

    canvas_.SetCellTerrain(0, 3, 0, 0);
    EXPECT_EQ(Cell(0, 3).CoursePieceShown(), 0) << "new ground forgets the river piece";
}

TEST_F(BattleCanvasTest, AFieldGivenNoMapIsPlainGroundOnBackground0)
{
    // Set to the opposite value first, so that finding 1 afterwards proves that painting switched
    // the variant.
    graphics_->SetTerrainVariant(0);
    canvas_.PaintPlain();
    EXPECT_EQ(graphics_->TerrainVariant(), 1);
    board_->ground.ForEachCell([](const BattleCell& cell) {
        EXPECT_EQ(cell.Terrain(), 0);
        EXPECT_NE(cell.TileSprite(), nullptr);
    });
}

// Zone cells as (column, row) of the side's zone side.
std::set<std::pair<u8, u8>> Zone(const BattleGround& ground, u8 zoneSide)
{
    std::set<std::pair<u8, u8>> zone;
    ground.ForEachCell([&](const BattleCell& cell) {
        if (cell.InZone() && cell.ZoneSide() == zoneSide)
            zone.insert({cell.Column(), cell.Row()});
    });
    return zone;
}

// The players' manager is a global instance and would otherwise carry its state from one test into
// the next.
class DeploymentZonesTest : public testing::Test {
protected:
    void TearDown() override { PlayersManager::DeleteInstance(); }
    battletest::BattleBoard board_;
};

TEST_F(DeploymentZonesTest, Side0TakesTheLastCellOfEachColumnFirstAndSide1StartsAtRow0)
{
    // The zone numbers run crosswise: the cells of side 0 carry zone side 1 and those of side 1
    // carry 0. Each zone has twelve cells, two passes over the six columns. Side 0 begins at row 7
    // in even and row 6 in odd columns and moves up by one for its second pass.
    MarkDeploymentZones(board_.ground, 0, 1);
    EXPECT_EQ(Zone(board_.ground, 1), (std::set<std::pair<u8, u8>>{{0, 7}, {1, 6}, {2, 7}, {3, 6}, {4, 7}, {5, 6},
                                                                     {0, 6}, {1, 5}, {2, 6}, {3, 5}, {4, 6}, {5, 5}}));
    EXPECT_EQ(Zone(board_.ground, 0), (std::set<std::pair<u8, u8>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                                                                     {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
}

TEST_F(DeploymentZonesTest, RiverCellsAreSkippedAndTheZoneMovesOnInward)
{
    // It is the course flag that rules a cell out. Side 0 loses two of its usual cells, so two
    // passes give 10, and the third pass adds columns 0 and 1 to reach twelve and stops before
    // column 2. Side 1 loses one cell, which column 0 of row 2 replaces.
    board_.Cell(0, 7).SetCourse(1);
    board_.Cell(1, 6).SetCourse(1);
    board_.Cell(3, 0).SetCourse(1);
    MarkDeploymentZones(board_.ground, 0, 1);
    const auto side0 = Zone(board_.ground, 1);
    EXPECT_EQ(side0.size(), 12u);
    EXPECT_FALSE(side0.count({0, 7}));
    EXPECT_TRUE(side0.count({0, 5})) << "the third pass begins in column 0";
    EXPECT_TRUE(side0.count({1, 4}));
    EXPECT_FALSE(side0.count({2, 5}));
    const auto side1 = Zone(board_.ground, 0);
    EXPECT_FALSE(side1.count({3, 0}));
    EXPECT_TRUE(side1.count({0, 2})) << "one cell of row 2 makes up for the river";
    EXPECT_EQ(side1.size(), 12u);
}

TEST_F(DeploymentZonesTest, AFieldWithTooFewQualifyingCellsStillEnds)
{
    // Only column 2 stays free of river. Its eight cells cannot fill even one zone of twelve, so
    // marking has to stop when the rows run out and not wait for a full count. How the two sides
    // share the cells is left open.
    board_.ground.ForEachCell([](BattleCell& cell) { cell.SetCourse(cell.Column() == 2 ? 0 : 1); });
    MarkDeploymentZones(board_.ground, 0, 1);
    EXPECT_EQ(Zone(board_.ground, 1).size() + Zone(board_.ground, 0).size(), 8u)
        << "the eight cells of column 2, fewer than twelve";
}

} // namespace
