/*
 * Builds a disc as a triangle fan in memory and draws it from a client-side array. Setters only
 * raise a flag that Render acts on, so several changes before a draw cost one rebuild.
 */
#include <epoxy/gl.h>

#include "scene2d/Circle2D.h"

#include <cmath>

namespace Ostrel::Graphics2D {

void Circle2D::SetRadius(f32 radius)
{
    radius_ = radius;
    rebuild_ = 1;
}

void Circle2D::SetCorner(f32 x, f32 y)
{
    x_ = x;
    y_ = y;
    rebuild_ = 1;
}

void Circle2D::RebuildIfNeeded()
{
    if (!rebuild_)
        return;
    rebuild_ = 0;
    const f32 cx = x_ + radius_;
    const f32 cy = y_ + radius_;
    const f32 step = (360.0f / Segments) * 0.0174532924f;
    points_.clear();
    points_.push_back({cx, cy, 0.0f});
    f32 angle = 0.0f;
    // The bound is inclusive: after 40 steps of 9 degrees the last point is back at the first, up
    // to rounding.
    for (u32 k = 0; k <= Segments; ++k) {
        points_.push_back({cx + radius_ * std::cos(angle), cy + radius_ * std::sin(angle), 0.0f});
        angle += step;
    }
}

void Circle2D::Render(u8 useOwnAppearance, u8 useOwnMaterial)
{
    if (!IsVisible())
        return;
    RebuildIfNeeded();
    // Still empty when nothing has marked the fan since construction.
    if (points_.empty()) {
        if (DrawsBounds())
            DrawBounds();
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points_.data());
    const Applied applied = BeginAppearance(useOwnAppearance, useOwnMaterial);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(points_.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    EndAppearance(applied);
    if (DrawsBounds())
        DrawBounds();
}

} // namespace Ostrel::Graphics2D
