// The arrow's curve and flight and the walk of a unit's picture through its steps, with their
// path markers and actions.
#include "battle/BattleSpline.h"
#include "battle/BattleSprites.h"
#include "battle/MovementQueue.h"
#include "battle/ProjectileAnimator.h"
#include "game/battle/BattleTestSupport.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using battletest::BattleBoard;
using battletest::UnitValues;

// Sprites are shown through the layers of one global manager, so it gets its layers before a test
// and is deleted afterwards, leaving no sprite for the next test. Boards and arrows are locals of
// the test bodies and are therefore gone before TearDown deletes the manager.
class BattleAnimationTest : public testing::Test {
protected:
    void SetUp() override { GLayerManager::Instance()->AddLayers(10); }
    void TearDown() override { GLayerManager::DeleteInstance(); }
    // Looks for the very shape object the sprite holds; an equal looking shape of another sprite
    // would not count.
    static bool OnLayer(u8 layer, const Sprite* sprite) { return GLayerManager::Instance()->Layer(layer)->Contains(sprite->Shape().Get()); }
};

// Both cells of the first flight lie in one column at the same height, which makes the middle easy
// to work out. Point 7 of 0 to 14 is the halfway point, where the three control points weigh 1/4,
// 1/2 and 1/4, so only half of the lift remains.
TEST_F(BattleAnimationTest, ArrowCurveHasFifteenPointsFromShooterToTargetRisingInTheMiddle)
{
    BattleBoard board;
    const BattleCell& shooter = board.Cell(2, 1);
    const BattleCell& level = board.Cell(2, 6);
    ProjectileAnimator arrow;
    arrow.Launch(shooter, level, {});
    const f32 lift = PixelsY(40.0f) * 1.875f;
    ASSERT_EQ(arrow.Points().size(), 15u);
    EXPECT_FLOAT_EQ(arrow.Points().front().x, shooter.X());
    EXPECT_FLOAT_EQ(arrow.Points().front().y, shooter.Y());
    EXPECT_FLOAT_EQ(arrow.Points().back().x, level.X());
    EXPECT_FLOAT_EQ(arrow.Points().back().y, level.Y());
    // The quadratic curve at its middle holds half of the middle control point's lift.
    EXPECT_NEAR(arrow.Points()[7].y, shooter.Y() - lift / 2.0f, 1e-4f);
    EXPECT_NEAR(arrow.Points()[7].x, (shooter.X() + level.X()) / 2.0f, 1e-4f);

    // Cells at different heights: the middle control point is the lift above the lower cell
    // (the larger y on a screen whose y grows downward).
    const BattleCell& below = board.Cell(4, 3);
    const Ostrel::Vector2 control[3] = {{shooter.X(), shooter.Y()},
                                        {(shooter.X() + below.X()) / 2.0f, below.Y() - lift},
                                        {below.X(), below.Y()}};
    ProjectileAnimator second;
    second.Launch(shooter, below, {});
    // The expected points come from the same curve function, so this part checks the choice of
    // control points and not the curve's arithmetic. The arguments are the last control point's
    // index, the order, the control points and the number of points wanted.
    const std::vector<Ostrel::Vector2> expected = SplineCurve(2, 3, control, 15);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(second.Points()[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(second.Points()[i].y, expected[i].y) << i;
    }
}

// There are last index + order + 1 knots: 2 + 3 + 1 = 6 and 4 + 3 + 1 = 8. Each end value is
// repeated three times, as often as the order, which pins the curve to its first and last control
// points; between them the knots rise by one.
TEST_F(BattleAnimationTest, SplineKnotsAndBlendsOfAnOpenUniformCurve)
{
    std::vector<i32> knots;
    SplineKnots(knots, 2, 3);
    EXPECT_EQ(knots, (std::vector<i32>{0, 0, 0, 1, 1, 1}));
    SplineKnots(knots, 4, 3);
    EXPECT_EQ(knots, (std::vector<i32>{0, 0, 0, 1, 2, 3, 3, 3}));
    // The basis functions add up to one inside the curve's range.
    for (f32 v : {0.0f, 0.5f, 1.7f, 2.99f}) {
        // Five control points, 0 to 4, contribute to the sum. The samples reach from the first
        // knot value, 0, to just below the last one, 3.
        f32 sum = 0.0f;
        for (i32 k = 0; k <= 4; ++k)
            sum += SplineBlend(k, 3, knots, v);
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << v;
    }
}

// Reached points are removed from the list. The first frame uses up the starting point, so
// fourteen frames leave one of the fifteen points, and the fifteenth frame empties the list and
// runs the landing action.
TEST_F(BattleAnimationTest, ArrowTakesFourteenFramesAfterTheFirstAndLandsOnce)
{
    BattleBoard board;
    ProjectileAnimator arrow;
    int landings = 0;
    arrow.Launch(board.Cell(0, 0), board.Cell(5, 6), [&] { ++landings; });
    EXPECT_TRUE(OnLayer(7, arrow.Arrow()));
    // A frame long enough to reach any point: one point per frame.
    for (int frame = 0; frame < 14; ++frame)
        arrow.Update(100000.0f);
    EXPECT_EQ(landings, 0);
    EXPECT_EQ(arrow.Points().size(), 1u);
    arrow.Update(100000.0f);
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(OnLayer(7, arrow.Arrow()));
    arrow.Update(100000.0f);
    EXPECT_EQ(landings, 1) << "an empty flight lands no more";
}

TEST_F(BattleAnimationTest, ALandingActionMayLaunchTheReturnArrow)
{
    BattleBoard board;
    ProjectileAnimator arrow;
    std::vector<std::string> log;
    arrow.Launch(board.Cell(0, 0), board.Cell(0, 4), [&] {
        log.push_back("hit");
        // This launch happens inside Update, while the first landing is still being handled.
        // Update therefore has to be done with the old flight before it runs the action; clearing
        // points or action afterwards would wipe out the return flight.
        arrow.Launch(board.Cell(0, 4), board.Cell(0, 0), [&] { log.push_back("returned"); });
    });
    for (int frame = 0; frame < 15; ++frame)
        arrow.Update(100000.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"hit"}));
    EXPECT_TRUE(arrow.IsFlying()) << "the return flight is not swallowed by the first landing";
    EXPECT_TRUE(OnLayer(7, arrow.Arrow()));
    for (int frame = 0; frame < 15; ++frame)
        arrow.Update(100000.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"hit", "returned"}));
}

// The walk covers 0.0005 per millisecond on each axis, so the limit of 0.007 is reached at 14 ms.
// The huge first frame is cut to 0.007, and 4 ms more add 0.002 to make 0.009. The target cell
// lies far enough away on both axes for neither to arrive early.
TEST_F(BattleAnimationTest, WalkMovesAtMostSevenThousandthsPerAxisAndFrame)
{
    BattleBoard board;
    BattleUnit& unit = board.Put(0, 0, UnitValues{.side = 0});
    MovementQueue queue(1);
    queue.SetUnit(&unit);
    BattleCell& far = board.Cell(2, 3);
    queue.AddStep(&far, {}, 0, nullptr);
    const f32 x0 = unit.PositionX();
    const f32 y0 = unit.PositionY();
    queue.Update(100000.0f);
    EXPECT_NEAR(unit.PositionX() - x0, 0.007f, 1e-6f);
    EXPECT_NEAR(unit.PositionY() - y0, 0.007f, 1e-6f);
    queue.Update(4.0f);
    EXPECT_NEAR(unit.PositionX() - x0, 0.009f, 1e-6f) << "4 ms walk 0.002";
}

TEST_F(BattleAnimationTest, StepsAddedLastPlayFirstAndAStepOnTheUnitsCellActsAtOnce)
{
    BattleBoard board;
    BattleUnit& unit = board.Put(1, 1, UnitValues{.side = 0});
    MovementQueue queue(1);
    queue.SetUnit(&unit);
    std::vector<std::string> log;
    // Steps form a stack, so a path has to be added from its far end back to the unit. This one is
    // added first and therefore waits until the step on the unit's own cell is done.
    queue.AddStep(&board.Cell(1, 2), [&] { log.push_back("second"); }, 0, nullptr);
    queue.AddStep(&board.Cell(1, 1), [&] { log.push_back("here"); }, 0, nullptr);
    queue.Update(16.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"here"})) << "the unit stands on the first step's cell";
    // The frame limit turns a walk that never arrives into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 100 && queue.StepCount() > 0; ++frame)
        queue.Update(16.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"here", "second"}));
    // The picture ends exactly on the cell, so the last piece of a walk is cut to the remaining
    // distance.
    EXPECT_FLOAT_EQ(unit.PositionX(), board.Cell(1, 2).X());
    EXPECT_FLOAT_EQ(unit.PositionY(), board.Cell(1, 2).Y());
}

TEST_F(BattleAnimationTest, PathMarkersOnlyForTheOtherSideAndGoneOnArrival)
{
    BattleBoard board;
    BattleUnit& human = board.Put(0, 0, UnitValues{.side = 0});
    BattleUnit& computer = board.Put(5, 0, UnitValues{.side = 1});
    MovementQueue queue(1);

    // Markers are set or left out at the moment a step is added, by the side of the current unit,
    // so the unit has to be set before its steps. The queue was built for side 1, whose moves stay
    // unmarked.
    queue.SetUnit(&computer);
    queue.AddStep(&board.Cell(5, 2), {}, 1, &board.Cell(5, 1));
    queue.AddStep(&board.Cell(5, 1), {}, 0, nullptr);
    EXPECT_EQ(board.Cell(5, 2).DecorationCount() + board.Cell(5, 1).DecorationCount(), 0u)
        << "the own side's moves leave no marks";

    queue.Clear();
    queue.SetUnit(&human);
    queue.AddStep(&board.Cell(0, 1), {}, 0, nullptr);
    EXPECT_EQ(board.Cell(0, 1).DecorationCount(), 0u) << "no plain marker before a marked step";
    queue.Clear();
    queue.SetUnit(&human);
    // The step with flag 1 is the marked end of the path and is added first. The plain steps after
    // it then get markers too, while the lone plain step above got none.
    queue.AddStep(&board.Cell(0, 3), {}, 1, &board.Cell(0, 2));
    queue.AddStep(&board.Cell(0, 2), {}, 0, nullptr);
    queue.AddStep(&board.Cell(0, 1), {}, 0, nullptr);
    for (u8 row = 1; row <= 3; ++row) {
        ASSERT_EQ(board.Cell(0, row).DecorationCount(), 1u) << +row;
        EXPECT_TRUE(OnLayer(7, board.Cell(0, row).Decoration(0)));
    }
    // The walk: each marker goes when the picture reaches its cell.
    for (int frame = 0; frame < 400 && queue.StepCount() > 0; ++frame) {
        // The next cell is remembered before the update because arrival removes the step. A
        // changed next cell is thus the sign of arrival, and by then the marker must be gone.
        const BattleCell* next = queue.NextCell();
        queue.Update(16.0f);
        if (next && queue.NextCell() != next) {
            EXPECT_EQ(next->DecorationCount(), 0u);
        }
    }
    // Confirms that the loop ended because the walk was over and not because it ran into its frame
    // limit.
    EXPECT_EQ(queue.StepCount(), 0u);
    for (u8 row = 1; row <= 3; ++row)
        EXPECT_EQ(board.Cell(0, row).DecorationCount(), 0u) << +row;
}

} // namespace
