// The map's camera: centring within the picture, the glide's steps and the computer players'
// pause while the view moves.
#include "../screens/MapRecorder.h"
#include "ai/AIManager.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "screens/MapScroller.h"
#include "screens/ScrollMode.h"
#include "shell/GLayerManager.h"

#include <gtest/gtest.h>

namespace {

class MapScrollerTest : public ::testing::Test {
protected:
    // The step size is static and survives a test, so a glide in one test would change the first
    // steps of the next.
    void SetUp() override { SmoothScrollMode::ResetStepSize(); }
    void TearDown() override
    {
        AIManager::DeleteInstance();
        GLayerManager::DeleteInstance();
    }
    // Frames until the view rests (at most 1000).
    static u32 Settle(MapScroller& scroller)
    {
        // Counts updates up to the cap, so a view that never rests shows up as a wrong origin and
        // not as an endless loop.
        u32 frames = 0;
        while (scroller.IsMoving() && frames < 1000) {
            scroller.Update(false);
            ++frames;
        }
        return frames;
    }

    HexMap map_{40, 30};
    // Constructing the scroller also registers it with the map, so map_ must be declared first and
    // outlive it.
    MapScroller scroller_{&map_};
    MapRecorder recorder_;
};

TEST_F(MapScrollerTest, ScrollingCentresThePointWithinThePicture)
{
    EXPECT_EQ(map_.Scroller(), &scroller_);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 w = layers->ViewWidth(), h = layers->ViewHeight();
    Ostrel::Vector2 middle;
    HexMap::HexPosition(middle, {20, 15});
    scroller_.ScrollTo(middle, nullptr, false);
    Settle(scroller_);
    // The view's origin is its corner, half a view away from the centred point. One pixel of
    // tolerance covers the rounding from world units to whole pixels.
    EXPECT_NEAR(map_.CameraOrigin().x, middle.x - w / 2.0f, layers->PixelsToWorldX(1));
    EXPECT_NEAR(map_.CameraOrigin().y, middle.y - h / 2.0f, layers->PixelsToWorldY(1));

    scroller_.ScrollTo({0.0f, 0.0f}, nullptr, true);
    Settle(scroller_);
    EXPECT_EQ(map_.CameraOrigin(), (Ostrel::Vector2{0.0f, 0.0f})) << "not before the picture";
    Ostrel::Vector2 corner;
    HexMap::HexPosition(corner, {39, 29});
    scroller_.ScrollTo(corner, nullptr, false);
    Settle(scroller_);
    // The largest origin is the picture's size less the view's, both in pixels, so the view ends
    // exactly at the picture's edge.
    EXPECT_EQ(scroller_.OriginX(), MapBackground::HexesWidth(40) - layers->WorldToPixelsX(w));
    EXPECT_EQ(scroller_.OriginY(), MapBackground::HexesHeight(30) - layers->WorldToPixelsY(h));
    // One record for each ScrollTo, however many frames its glide took.
    EXPECT_EQ(recorder_.scrolls.size(), 3u);
}

TEST_F(MapScrollerTest, TheGlideStepsByTheDistanceOfTheSum)
{
    struct Case {
        i16 startX, startY, dx, dy;
        std::vector<i32> firstSteps; // origin x after each frame, from the start
        i32 stepAfter;
    };
    // (300, 0): 25 a frame, slowing below 200 to 19. (170, 0): 170 * 25 / 200 = 21, kept. (-300, +300): the sum is 0, so the
    // step keeps its last size (10 at the start of the program).
    const Case cases[] = {
        {0, 0, 300, 0, {25, 50, 75}, 19},
        {0, 0, 170, 0, {21, 42, 63}, 21},
        {400, 0, -300, 300, {390, 380, 370}, 10},
    };
    for (const Case& c : cases) {
        // Without this the third case would keep the size left by the second, 21, instead of 10.
        SmoothScrollMode::ResetStepSize();
        scroller_.MoveOrigin(static_cast<u16>(c.startX), static_cast<u16>(c.startY));
        // Origin and target are set to the same point, so the ScrollBy below starts from rest and
        // its distance is exactly dx, dy.
        scroller_.ClampedScroll(static_cast<i16>(c.startX), static_cast<i16>(c.startY));
        Settle(scroller_);
        scroller_.ScrollBy(c.dx, c.dy, false);
        for (const i32 x : c.firstSteps) {
            scroller_.Update(false);
            EXPECT_EQ(scroller_.OriginX(), x) << c.dx << "," << c.dy;
        }
        Settle(scroller_);
        // The last step is cut short to land on the target: 170 is eight steps of 21 and 2 pixels
        // more.
        EXPECT_EQ(scroller_.OriginX(), c.startX + c.dx);
        EXPECT_EQ(scroller_.OriginY(), c.startY + c.dy);
        EXPECT_EQ(SmoothScrollMode::StepSize(), c.stepAfter) << c.dx << "," << c.dy;
    }
}

TEST_F(MapScrollerTest, TargetsAreClampedAddUpWhileGlidingAndWaitWhileScrollingIsNotAllowed)
{
    scroller_.ScrollBy(-50, -50, true);
    EXPECT_EQ(scroller_.TargetX(), 0);
    EXPECT_EQ(scroller_.TargetY(), 0);
    scroller_.ScrollBy(30000, 30000, true);
    EXPECT_EQ(scroller_.TargetX(), scroller_.MaxX());
    EXPECT_EQ(scroller_.TargetY(), scroller_.MaxY());
    Settle(scroller_);
    scroller_.ClampedScroll(0, 0);
    scroller_.ScrollBy(-100, 0, true);
    // Both moves count from the target 0 and not from the view, which is still at the far edge, so
    // neither gets past the clamp.
    scroller_.ScrollBy(-100, 0, true);
    EXPECT_EQ(scroller_.TargetX(), 0) << "clamped";
    scroller_.ClampedScroll(500, 100);
    scroller_.ScrollBy(100, 0, true);
    EXPECT_EQ(scroller_.TargetX(), 600) << "from the target while gliding";
    scroller_.SetScrollingAllowed(false);
    // Ignored while scrolling is not allowed: the target stays 600 and is not moved on later.
    scroller_.ScrollBy(100, 0, true);
    EXPECT_EQ(scroller_.TargetX(), 600);
    // Unlike ScrollBy, this does change the target: the pending 600 is given up for the view's
    // present origin, and the requested point is not used.
    scroller_.ScrollTo({0.0f, 0.0f}, nullptr, true);
    EXPECT_EQ(scroller_.TargetX(), scroller_.OriginX()) << "a fresh glide rests where the view is";
}

TEST_F(MapScrollerTest, ANewTargetPausesTheComputerPlayersUntilTheViewRestsWithTheQueueEmpty)
{
    AIManager* ai = AIManager::Instance();
    ai->SetAIEnabled(true);
    scroller_.ClampedScroll(200, 0);
    // Setting the target is enough to pause them, before any frame has moved the view.
    EXPECT_FALSE(ai->AIEnabled());
    Settle(scroller_);
    // One more update with the view already at rest, to show that resting frames do not switch
    // them on either.
    scroller_.Update(false);
    EXPECT_FALSE(ai->AIEnabled()) << "the view alone does not resume them";
    // With the view at rest, this call on the manager is what switches them back on, without
    // another scroller update.
    ai->AddMapActionFlags(1);
    EXPECT_TRUE(ai->AIEnabled());
}

} // namespace
