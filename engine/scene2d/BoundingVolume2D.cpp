/*
 * Does the overlap, containment and growth arithmetic for boxes and circles. Operations on another
 * volume look at GetKind and then cast statically, so the kind given to the base constructor must
 * match the real class. Mixed cases share the helpers at the top: overlap uses the point of the
 * box nearest the centre, while a box contains or merges a circle through its bounding square.
 * Distances are compared squared, and a root is taken only to work out a new radius.
 */
#include "scene2d/BoundingVolume2D.h"

#include <algorithm>
#include <cmath>

namespace Ostrel {
namespace {

f32 SquaredLength(const Vector2& v)
{
    return v.x * v.x + v.y * v.y;
}

// The square a circle fits in.
TAABB2D BoundingSquare(const TCircle2D& circle)
{
    const Vector2 half{circle.radius, circle.radius};
    return TAABB2D(circle.centre - half, circle.centre + half);
}

bool BoxesOverlap(const TAABB2D& a, const TAABB2D& b)
{
    return b.max.x >= a.min.x && b.min.x <= a.max.x && b.max.y >= a.min.y && b.min.y <= a.max.y;
}

// Box and circle meet when the point of the box nearest the centre is within the radius.
bool BoxMeetsCircle(const TAABB2D& box, const TCircle2D& circle)
{
    // std::clamp needs min <= max on both axes. For the box (0, 0) to (4, 4) and the centre (6, 2)
    // the nearest point is (4, 2), so a circle of radius 2 just touches. A centre inside the box
    // is its own nearest point, at distance 0.
    const Vector2 nearest{std::clamp(circle.centre.x, box.min.x, box.max.x),
                          std::clamp(circle.centre.y, box.min.y, box.max.y)};
    return SquaredLength(nearest - circle.centre) <= circle.radius * circle.radius;
}

void Corners(const TAABB2D& box, Vector2 (&corners)[4])
{
    corners[0] = box.min;
    corners[1] = {box.max.x, box.min.y};
    corners[2] = box.max;
    corners[3] = {box.min.x, box.max.y};
}

// The bounding box of the points' x and y; false for a null or empty list.
bool PointsBox(const std::vector<Vertex3>* points, TAABB2D& box)
{
    if (!points || points->empty())
        return false;
    const Vector2 first{points->front().x, points->front().y};
    // Starting from the first point keeps the origin out of the box and gives min <= max from the
    // outset, which ExpandToPoint relies on.
    box.Set(first, first);
    for (const Vertex3& point : *points)
        box.ExpandToPoint({point.x, point.y});
    return true;
}

} // namespace

bool TAABB2D::Intersects(const TBVolume2D& other) const
{
    switch (other.GetKind()) {
    case Box: return BoxesOverlap(*this, static_cast<const TAABB2D&>(other));
    case Circle: return BoxMeetsCircle(*this, static_cast<const TCircle2D&>(other));
    default: return false;
    }
}

bool TAABB2D::Contains(const TBVolume2D& other) const
{
    switch (other.GetKind()) {
    case Box: {
        const auto& box = static_cast<const TAABB2D&>(other);
        // Two opposite corners are enough, as the other two take their x and y from these.
        return ContainsPoint(box.min) && ContainsPoint(box.max);
    }
    case Circle: return Contains(BoundingSquare(static_cast<const TCircle2D&>(other)));
    default: return false;
    }
}

bool TAABB2D::ContainsPoint(const Vector2& p) const
{
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

void TAABB2D::Merge(const TBVolume2D& other)
{
    if (other.GetKind() == Circle) {
        Merge(BoundingSquare(static_cast<const TCircle2D&>(other)));
        return;
    }
    if (other.GetKind() != Box || Contains(other))
        return;
    const auto& box = static_cast<const TAABB2D&>(other);
    ExpandToPoint(box.min);
    ExpandToPoint(box.max);
}

void TAABB2D::ExpandToPoint(const Vector2& p)
{
    if (ContainsPoint(p))
        return;
    // The else holds only while min <= max, when a coordinate cannot lie beyond both sides at
    // once.
    if (p.x < min.x)
        min.x = p.x;
    else if (p.x > max.x)
        max.x = p.x;
    if (p.y < min.y)
        min.y = p.y;
    else if (p.y > max.y)
        max.y = p.y;
}

void TAABB2D::FromPoints(const std::vector<Vertex3>* points, const Vector2* offset)
{
    // PointsBox writes straight into this box but leaves it alone when it returns false, so the
    // offset is never added to an old box.
    if (!PointsBox(points, *this))
        return;
    if (offset) {
        min += *offset;
        max += *offset;
    }
}

void TAABB2D::Set(const Vector2& a, const Vector2& b)
{
    min = a;
    max = b;
}

bool TCircle2D::Intersects(const TBVolume2D& other) const
{
    switch (other.GetKind()) {
    case Circle: {
        const auto& circle = static_cast<const TCircle2D&>(other);
        const f32 reach = radius + circle.radius;
        return SquaredLength(circle.centre - centre) <= reach * reach;
    }
    case Box: return BoxMeetsCircle(static_cast<const TAABB2D&>(other), *this);
    default: return false;
    }
}

bool TCircle2D::Contains(const TBVolume2D& other) const
{
    switch (other.GetKind()) {
    case Circle: {
        const auto& circle = static_cast<const TCircle2D&>(other);
        const f32 room = radius - circle.radius;
        // Radius 5 holds radius 2 as long as the centres are at most 3 apart. The radii are
        // compared first because squaring room would hide a negative difference.
        return circle.radius <= radius && SquaredLength(circle.centre - centre) <= room * room;
    }
    case Box: {
        Vector2 corners[4];
        Corners(static_cast<const TAABB2D&>(other), corners);
        // A disc is convex, so it holds the whole box once it holds the four corners.
        return std::all_of(std::begin(corners), std::end(corners), [this](const Vector2& c) { return ContainsPoint(c); });
    }
    default: return false;
    }
}

bool TCircle2D::ContainsPoint(const Vector2& p) const
{
    return SquaredLength(p - centre) <= radius * radius;
}

void TCircle2D::Merge(const TBVolume2D& other)
{
    if (other.GetKind() == Circle) {
        const auto& circle = static_cast<const TCircle2D&>(other);
        // The far side of the other circle lies at the centre distance plus its radius: at
        // distance 4 with radius 2 that is 6, so a radius of 5 grows to 6 and one of 7 stays.
        radius = std::max(radius, std::sqrt(SquaredLength(circle.centre - centre)) + circle.radius);
    } else if (other.GetKind() == Box) {
        Vector2 corners[4];
        Corners(static_cast<const TAABB2D&>(other), corners);
        for (const Vector2& corner : corners)
            ExpandToPoint(corner);
    }
}

void TCircle2D::ExpandToPoint(const Vector2& p)
{
    if (!ContainsPoint(p))
        radius = std::sqrt(SquaredLength(p - centre));
}

void TCircle2D::FromPoints(const std::vector<Vertex3>* points, const Vector2* offset)
{
    // Fitted in a temporary box, so that a null or empty list leaves the circle as it was.
    TAABB2D box;
    if (!PointsBox(points, box))
        return;
    Set(box.min, box.max);
    if (offset)
        centre += *offset;
}

void TCircle2D::Set(const Vector2& a, const Vector2& b)
{
    // For a = (0, 0) and b = (6, 8), half is (3, 4), which gives the centre (3, 4) and the radius
    // 5. Swapping a and b gives the same circle.
    const Vector2 half = (b - a) * 0.5f;
    centre = a + half;
    radius = std::sqrt(SquaredLength(half));
}

} // namespace Ostrel
