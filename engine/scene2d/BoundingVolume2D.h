#pragma once
// Bounding volumes a 2D component may carry: an axis-aligned box or a circle, over f32.
#include "core/Vector2.h"

namespace Ostrel {

class TBVolume2D {
public:
    enum Kind : u32 { Box = 1, Circle = 3 };

    explicit TBVolume2D(u32 kind) : kind_(kind) {}
    virtual ~TBVolume2D() = default;

    u32 GetKind() const { return kind_; }

private:
    u32 kind_;
};

class TAABB2D : public TBVolume2D {
public:
    TAABB2D() : TBVolume2D(Box) {}
    TAABB2D(const Vector2& min, const Vector2& max) : TBVolume2D(Box), min(min), max(max) {}

    Vector2 min;
    Vector2 max;
};

class TCircle2D : public TBVolume2D {
public:
    TCircle2D() : TBVolume2D(Circle) {}
    TCircle2D(const Vector2& centre, f32 radius) : TBVolume2D(Circle), centre(centre), radius(radius) {}

    Vector2 centre;
    f32 radius = 0.0f;
};

} // namespace Ostrel
