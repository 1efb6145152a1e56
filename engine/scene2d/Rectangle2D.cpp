#include <epoxy/gl.h>

#include "scene2d/Rectangle2D.h"

namespace Ostrel::Graphics2D {
namespace {
// Every rectangle fills this before drawing: no rectangle keeps vertex storage of its own.
QuadVertices scratchQuad;
} // namespace

void Rectangle2D::SetSize(f32 width, f32 height)
{
    width_ = width;
    height_ = height;
    sizeChanged_ = 1;
}

void Rectangle2D::SetCorner(f32 x, f32 y)
{
    x_ = x;
    y_ = y;
}

void Rectangle2D::FillQuad(QuadVertices& quad) const
{
    const TextureRect& t = GetTextureRect();
    const f32 left = x_, right = x_ + width_, top = y_, bottom = y_ + height_;
    const f32 positions[12] = {left, bottom, 0.0f, right, bottom, 0.0f, left, top, 0.0f, right, top, 0.0f};
    const f32 texCoords[8] = {t.u0, 1.0f - t.v1, t.u1, 1.0f - t.v1, t.u0, 1.0f - t.v0, t.u1, 1.0f - t.v0};
    for (int i = 0; i < 12; ++i)
        quad.positions[i] = positions[i];
    for (int i = 0; i < 8; ++i)
        quad.texCoords[i] = texCoords[i];
}

void Rectangle2D::Render(u8 useOwnAppearance, u8 useOwnMaterial)
{
    if (!IsVisible())
        return;
    const Applied applied = BeginAppearance(useOwnAppearance, useOwnMaterial);
    FillQuad(scratchQuad);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, scratchQuad.positions);
    glTexCoordPointer(2, GL_FLOAT, 0, scratchQuad.texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    EndAppearance(applied);
    if (DrawsBounds())
        DrawBounds();
}

} // namespace Ostrel::Graphics2D
