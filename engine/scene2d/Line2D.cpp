#include <epoxy/gl.h>

#include "scene2d/Line2D.h"

namespace Ostrel::Graphics2D {
namespace {
void DrawLines(const std::vector<Vertex3>& points, u32 mode, f32 width)
{
    if (points.empty() || mode > Line2D::Strip)
        return;
    glLineWidth(width);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glDrawArrays(mode == Line2D::Segments ? GL_LINES : GL_LINE_STRIP, 0, static_cast<GLsizei>(points.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
}
} // namespace

// Unlike the other shapes, a line outlines its bounds before its appearance is undone.
void Line2D::Render(u8 useOwnAppearance, u8 useOwnMaterial)
{
    if (!IsVisible())
        return;
    const Applied applied = BeginAppearance(useOwnAppearance, useOwnMaterial);
    DrawLines(points_, mode_, lineWidth_);
    if (DrawsBounds())
        DrawBounds();
    EndAppearance(applied);
}

} // namespace Ostrel::Graphics2D
