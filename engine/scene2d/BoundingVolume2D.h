#pragma once
// Bounding volumes a 2D component may carry: an axis-aligned box or a circle, over f32. Every
// operation that takes another volume looks at its kind and treats it as a box or a circle;
// volumes of any other kind answer false or change nothing. All comparisons are inclusive:
// touching volumes intersect, and a point on the edge is inside.
#include "core/Vector2.h"
#include "scene2d/Vertex3.h"

#include <vector>

namespace Ostrel {

class TBVolume2D {
public:
    enum Kind : u32 { Box = 1, Circle = 3 };

    explicit TBVolume2D(u32 kind) : kind_(kind) {}
    TBVolume2D(const TBVolume2D&) = default;
    TBVolume2D& operator=(const TBVolume2D&) = default;
    virtual ~TBVolume2D() = default;

    virtual bool Intersects(const TBVolume2D& other) const = 0;
    virtual bool Contains(const TBVolume2D& other) const = 0;
    virtual bool ContainsPoint(const Vector2& p) const = 0;
    // Grows this volume so that it also holds other.
    virtual void Merge(const TBVolume2D& other) = 0;
    // Grows this volume so that it also holds p.
    virtual void ExpandToPoint(const Vector2& p) = 0;
    virtual bool IsEmpty() const { return false; }
    // Fits the volume around the points' x and y, then moves it by offset when one is given.
    // A null or empty list changes nothing.
    virtual void FromPoints(const std::vector<Vertex3>* points, const Vector2* offset) = 0;
    // The volume spanned by the corners a and b.
    virtual void Set(const Vector2& a, const Vector2& b) = 0;

    u32 GetKind() const { return kind_; }

private:
    u32 kind_;
};

class TAABB2D : public TBVolume2D {
public:
    TAABB2D() : TBVolume2D(Box) {}
    TAABB2D(const Vector2& min, const Vector2& max) : TBVolume2D(Box), min(min), max(max) {}

    bool Intersects(const TBVolume2D& other) const override;
    // Another box, or a circle (whose bounding square must lie inside).
    bool Contains(const TBVolume2D& other) const override;
    bool ContainsPoint(const Vector2& p) const override;
    // A box grows to take in the other's corners, a circle its bounding square.
    void Merge(const TBVolume2D& other) override;
    // Per axis: a coordinate below the minimum lowers it, else one above the maximum raises it.
    void ExpandToPoint(const Vector2& p) override;
    void FromPoints(const std::vector<Vertex3>* points, const Vector2* offset) override;
    // min = a, max = b.
    void Set(const Vector2& a, const Vector2& b) override;

    Vector2 min;
    Vector2 max;
};

class TCircle2D : public TBVolume2D {
public:
    TCircle2D() : TBVolume2D(Circle) {}
    TCircle2D(const Vector2& centre, f32 radius) : TBVolume2D(Circle), centre(centre), radius(radius) {}

    // A circle by the distance of the centres; a box by the point of the box nearest the centre.
    bool Intersects(const TBVolume2D& other) const override;
    // A circle inside this one, or a box whose four corners are.
    bool Contains(const TBVolume2D& other) const override;
    bool ContainsPoint(const Vector2& p) const override;
    // The centre stays; the radius grows to reach the far side of a circle or every box corner.
    void Merge(const TBVolume2D& other) override;
    // The centre stays; the radius grows to the distance of p.
    void ExpandToPoint(const Vector2& p) override;
    // True when the radius is negative.
    bool IsEmpty() const override { return radius < 0.0f; }
    // The circle around the points' bounding box: its centre, and half its diagonal as radius.
    void FromPoints(const std::vector<Vertex3>* points, const Vector2* offset) override;
    // The circle whose diameter runs from a to b.
    void Set(const Vector2& a, const Vector2& b) override;

    Vector2 centre;
    f32 radius = 0.0f;
};

} // namespace Ostrel
