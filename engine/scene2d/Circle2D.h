#pragma once
// A filled disc drawn as a triangle fan of its centre and 41 rim points (40 segments, the last
// point closing the fan). The centre is (corner x + radius, corner y + radius).
#include "scene2d/IShape2D.h"
#include "scene2d/Vertex3.h"

#include <vector>

namespace Ostrel::Graphics2D {

class Circle2D : public IShape2D {
    OSTREL_OBJECT_TYPE(Circle2D, IShape2D)

    static constexpr u32 Segments = 40;

    Circle2D() : IShape2D(Disc) {}

    // Both setters mark the fan for rebuilding.
    void SetRadius(f32 radius);
    void SetCorner(f32 x, f32 y);
    f32 Radius() const { return radius_; }
    f32 CornerX() const { return x_; }
    f32 CornerY() const { return y_; }
    void MarkForRebuild() { rebuild_ = 1; }
    bool NeedsRebuild() const { return rebuild_ != 0; }

    // Rebuilds the fan when marked (replacing the old points) and clears the mark.
    void RebuildIfNeeded();
    const std::vector<Vertex3>& Points() const { return points_; }

    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override;

private:
    std::vector<Vertex3> points_;
    f32 radius_ = 0.0f;
    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    u8 rebuild_ = 0;
};

} // namespace Ostrel::Graphics2D
