/*
 * Checks the 2D bounding volumes, boxes and circles, through their shared base interface: meeting,
 * containing, merging, growing and rebuilding from points. Small helpers build volumes from plain
 * numbers, and a stand-alone third kind of volume shows how boxes and circles treat a kind they do
 * not handle. The expected numbers are worked out by hand, mostly from whole-number distances such
 * as the 3-4-5 triangle. The last test goes through a scene component, whose world volume must
 * follow its position while its local volume stays put.
 */
#include "scene2d/BoundingVolume2D.h"
#include "scene2d/Rectangle2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Ostrel;

namespace {

TAABB2D Box(f32 x0, f32 y0, f32 x1, f32 y1)
{
    return TAABB2D({x0, y0}, {x1, y1});
}

TCircle2D Circle(f32 x, f32 y, f32 radius)
{
    return TCircle2D({x, y}, radius);
}

// A volume of a kind neither boxes nor circles know.
class Triangle2D : public TBVolume2D {
public:
    // The kind passed to the base is 7. The methods answer true or do nothing, so a false from a
    // box or circle given this volume must come from that box or circle and not from here.
    Triangle2D() : TBVolume2D(7) {}
    bool Intersects(const TBVolume2D&) const override { return true; }
    bool Contains(const TBVolume2D&) const override { return true; }
    bool ContainsPoint(const Vector2&) const override { return true; }
    void Merge(const TBVolume2D&) override {}
    void ExpandToPoint(const Vector2&) override {}
    void FromPoints(const std::vector<Vertex3>*, const Vector2*) override {}
    void Set(const Vector2&, const Vector2&) override {}
};

void ExpectBox(const TAABB2D& box, f32 x0, f32 y0, f32 x1, f32 y1)
{
    EXPECT_FLOAT_EQ(box.min.x, x0);
    EXPECT_FLOAT_EQ(box.min.y, y0);
    EXPECT_FLOAT_EQ(box.max.x, x1);
    EXPECT_FLOAT_EQ(box.max.y, y1);
}

} // namespace

TEST(BoundingVolumeTest, IntersectionOfBoxesAndCirclesCountsTouchingAsMeeting)
{
    struct Case {
        const char* what;
        std::shared_ptr<TBVolume2D> a;
        std::shared_ptr<TBVolume2D> b;
        bool meet;
    };
    auto box = [](f32 x0, f32 y0, f32 x1, f32 y1) { return std::make_shared<TAABB2D>(Box(x0, y0, x1, y1)); };
    auto circle = [](f32 x, f32 y, f32 r) { return std::make_shared<TCircle2D>(Circle(x, y, r)); };
    // Touching counts, so circles of radius 1 at x = 0 and x = 2 meet, their distance being equal
    // to the sum of the radii. For the corner case the nearest box point to (2.8, 2.8) is (2, 2),
    // about 1.13 away and so beyond the radius of 1, although the circle's bounding square starts
    // at 1.8 and overlaps the box.
    const Case cases[] = {
        {"boxes sharing an edge", box(0, 0, 1, 1), box(1, 0, 2, 1), true},
        {"boxes with a gap", box(0, 0, 1, 1), box(1.5f, 0, 2, 1), false},
        {"box inside box", box(0, 0, 10, 10), box(2, 2, 3, 3), true},
        {"circles overlapping", circle(0, 0, 1), circle(1.5f, 0, 1), true},
        {"circles touching", circle(0, 0, 1), circle(2, 0, 1), true},
        {"circles apart", circle(0, 0, 1), circle(3, 0, 1), false},
        {"circle over a box edge", box(0, 0, 2, 2), circle(3, 1, 1.5f), true},
        {"circle touching a box side", box(0, 0, 2, 2), circle(3, 1, 1), true},
        // Inside the circle's bounding square but outside the circle itself.
        {"circle off a box corner", box(0, 0, 2, 2), circle(2.8f, 2.8f, 1), false},
        {"circle round a box", box(0, 0, 1, 1), circle(0.5f, 0.5f, 5), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->Intersects(*c.b), c.meet) << c.what;
        // Asking the other way round runs the other class's code in the mixed cases, so box
        // against circle and circle against box must agree.
        EXPECT_EQ(c.b->Intersects(*c.a), c.meet) << c.what << " (other way round)";
    }
    const Triangle2D other;
    EXPECT_FALSE(Box(0, 0, 1, 1).Intersects(other));
    EXPECT_FALSE(Circle(0, 0, 1).Intersects(other));
}

TEST(BoundingVolumeTest, ContainmentOfBoxesCirclesAndPoints)
{
    const TAABB2D big = Box(0, 0, 10, 10);
    EXPECT_TRUE(big.Contains(Box(2, 2, 3, 3)));
    EXPECT_FALSE(big.Contains(Box(2, 2, 11, 3)));
    EXPECT_TRUE(big.Contains(big)) << "edges count";
    EXPECT_TRUE(big.Contains(Circle(5, 5, 5)));
    EXPECT_FALSE(big.Contains(Circle(5, 5, 5.5f)));
    EXPECT_TRUE(big.ContainsPoint({10, 0}));
    EXPECT_FALSE(big.ContainsPoint({10.01f, 0}));

    // A circle fits when centre distance plus its radius is at most 5: 3 + 1 = 4 does, 3 + 3 = 6
    // does not. A box fits by its farthest corner: (3, 3) is about 4.24 away, (4, 4) about 5.66.
    // The point (3, 4) lies exactly on the rim and counts.
    const TCircle2D round = Circle(0, 0, 5);
    EXPECT_TRUE(round.Contains(Circle(3, 0, 1)));
    EXPECT_FALSE(round.Contains(Circle(3, 0, 3)));
    EXPECT_FALSE(Circle(0, 0, 1).Contains(round)) << "a larger circle never fits";
    EXPECT_TRUE(round.Contains(Box(-3, -3, 3, 3)));
    EXPECT_FALSE(round.Contains(Box(-3, -3, 4, 4)));
    EXPECT_TRUE(round.ContainsPoint({3, 4}));
    EXPECT_FALSE(round.ContainsPoint({3, 4.1f}));

    const Triangle2D other;
    EXPECT_FALSE(big.Contains(other));
    EXPECT_FALSE(round.Contains(other));
}

TEST(BoundingVolumeTest, MergeGrowsToHoldTheOtherVolume)
{
    TAABB2D box = Box(0, 0, 10, 10);
    box.Merge(Box(2, 2, 3, 3));
    ExpectBox(box, 0, 0, 10, 10);
    box.Merge(Box(2, 2, 11, 3));
    ExpectBox(box, 0, 0, 11, 10);
    box.Merge(Box(-4, -5, 1, 1));
    ExpectBox(box, -4, -5, 11, 10);
    // The circle spans x from 10 to 14 and y from -2 to 2, so just the right edge moves, from 11
    // to 14.
    box.Merge(Circle(12, 0, 2));
    ExpectBox(box, -4, -5, 14, 10);
    box.Merge(Triangle2D());
    ExpectBox(box, -4, -5, 14, 10);

    // A circle grows without moving its centre, so the new radius is the distance to the farthest
    // point of the other volume: 3 + 1 = 4 for the first circle, then the corner (6, 8) at
    // distance 10 for the box.
    TCircle2D circle = Circle(0, 0, 1);
    circle.Merge(Circle(3, 0, 1));
    EXPECT_FLOAT_EQ(circle.radius, 4.0f);
    circle.Merge(Circle(1, 0, 1));
    EXPECT_FLOAT_EQ(circle.radius, 4.0f) << "a circle inside changes nothing";
    circle.Merge(Box(0, 0, 6, 8));
    EXPECT_FLOAT_EQ(circle.radius, 10.0f);
    EXPECT_EQ(circle.centre, (Vector2{0, 0})) << "the centre stays";
    EXPECT_TRUE(circle.Contains(Box(0, 0, 6, 8)));
}

TEST(BoundingVolumeTest, ExpandToPointMovesOnlyTheEdgesThePointIsBeyond)
{
    TAABB2D box = Box(0, 0, 1, 1);
    box.ExpandToPoint({5, -3});
    ExpectBox(box, 0, -3, 5, 1);
    box.ExpandToPoint({0.5f, 0.5f});
    ExpectBox(box, 0, -3, 5, 1);

    TCircle2D circle = Circle(1, 1, 1);
    circle.ExpandToPoint({1.5f, 1});
    EXPECT_FLOAT_EQ(circle.radius, 1.0f);
    // From the centre (1, 1) the point is (3, 4) away, which makes the radius 5.
    circle.ExpandToPoint({4, 5});
    EXPECT_FLOAT_EQ(circle.radius, 5.0f);
    EXPECT_EQ(circle.centre, (Vector2{1, 1}));
}

TEST(BoundingVolumeTest, FromPointsSetAndEmptiness)
{
    const std::vector<Vertex3> points = {{0, 0, 0}, {4, 2, 0}, {-2, 1, 0}};
    const Vector2 offset{1, 1};
    TAABB2D box = Box(7, 7, 8, 8);
    // The old box from 7 to 8 must not survive: the result is rebuilt from the points, not merged.
    // Their x runs from -2 to 4 and y from 0 to 2, and the offset (1, 1) is then added to both
    // corners.
    box.FromPoints(&points, &offset);
    ExpectBox(box, -1, 1, 5, 3);
    box.FromPoints(&points, nullptr);
    ExpectBox(box, -2, 0, 4, 2);
    const std::vector<Vertex3> none;
    // An empty list and a null list both leave the volume as it was.
    box.FromPoints(&none, &offset);
    box.FromPoints(nullptr, &offset);
    ExpectBox(box, -2, 0, 4, 2);

    TCircle2D circle;
    // The circle is put round the box of the shifted points, (-1, 1) to (5, 3): its centre is (2,
    // 2) and its radius half the diagonal, the root of 3 * 3 + 1 * 1.
    circle.FromPoints(&points, &offset);
    EXPECT_EQ(circle.centre, (Vector2{2, 2}));
    EXPECT_FLOAT_EQ(circle.radius, std::sqrt(10.0f));

    circle.Set({0, 0}, {6, 8});
    EXPECT_EQ(circle.centre, (Vector2{3, 4}));
    EXPECT_FLOAT_EQ(circle.radius, 5.0f);
    box.Set({1, 2}, {3, 4});
    ExpectBox(box, 1, 2, 3, 4);

    EXPECT_FALSE(box.IsEmpty());
    EXPECT_FALSE(circle.IsEmpty());
    // A negative radius is what marks a circle as empty.
    EXPECT_TRUE(Circle(0, 0, -1).IsEmpty());
}

TEST(BoundingVolumeTest, AComponentMovedTakesItsWorldBoxAlong)
{
    Graphics2D::Rectangle2D component;
    component.SetBoundingVolumes(std::make_unique<TAABB2D>(Box(0, 0, 2, 2)), std::make_unique<TAABB2D>(Box(0, 0, 2, 2)));
    component.SetPosition(10, 5);
    ExpectBox(static_cast<const TAABB2D&>(*component.WorldVolume()), 10, 5, 12, 7);
    ExpectBox(static_cast<const TAABB2D&>(*component.LocalVolume()), 0, 0, 2, 2);
}
