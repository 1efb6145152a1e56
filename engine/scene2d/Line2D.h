#pragma once
// A polyline: separate segments (each pair of points one segment) or one connected strip.
#include "scene2d/IShape2D.h"
#include "scene2d/Vertex3.h"

#include <vector>

namespace Ostrel::Graphics2D {

class Line2D : public IShape2D {
    OSTREL_OBJECT_TYPE(Line2D, IShape2D)

    enum Mode : u32 { Segments = 0, Strip = 1 };

    Line2D() : IShape2D(Lines) {}

    // The points, in the component's own coordinates; callers fill them directly.
    std::vector<Vertex3>& Points() { return points_; }
    const std::vector<Vertex3>& Points() const { return points_; }
    // 0 separate segments, 1 one strip; any other value draws nothing.
    void SetMode(u32 mode) { mode_ = mode; }
    u32 GetMode() const { return mode_; }
    void SetLineWidth(f32 width) { lineWidth_ = width; }
    f32 GetLineWidth() const { return lineWidth_; }

    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override;

private:
    std::vector<Vertex3> points_;
    u32 mode_ = Segments;
    f32 lineWidth_ = 1.0f;
};

} // namespace Ostrel::Graphics2D
