#include <epoxy/gl.h>

#include "scene2d/Rectangle2D.h"

#include "core/Engine.h"
#include "render/PixelExactQuad.h"
#include "render/Renderer.h"
#include "render/TextureMaterial.h"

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

void Rectangle2D::SetDrawnPart(f32 across, f32 down)
{
    drawnAcross_ = across;
    drawnDown_ = down;
}

void Rectangle2D::FillQuad(QuadVertices& quad) const
{
    const TextureRect& t = GetTextureRect();
    const f32 u1 = t.u0 + (t.u1 - t.u0) * drawnAcross_;
    const f32 v1 = t.v0 + (t.v1 - t.v0) * drawnDown_;
    const f32 left = x_, right = x_ + width_ * drawnAcross_, top = y_, bottom = y_ + height_ * drawnDown_;
    const f32 positions[12] = {left, bottom, 0.0f, right, bottom, 0.0f, left, top, 0.0f, right, top, 0.0f};
    const f32 texCoords[8] = {t.u0, 1.0f - v1, u1, 1.0f - v1, t.u0, 1.0f - t.v0, u1, 1.0f - t.v0};
    for (int i = 0; i < 12; ++i)
        quad.positions[i] = positions[i];
    for (int i = 0; i < 8; ++i)
        quad.texCoords[i] = texCoords[i];
}

void Rectangle2D::MakeCheaper(std::optional<PixelExactQuad>& state, Applied applied, u8 useOwnAppearance) const
{
    const Renderer* renderer = Engine::Instance().renderer;
    if (!renderer)
        return;
    // The shape's own appearance, or the scene's, applied once around all its components (with
    // the shape's own material over it, the scene's texture layer is not known here).
    const Appearance* appearance = nullptr;
    if (applied == Applied::Appearance)
        appearance = GetAppearance().Get();
    else if (applied == Applied::Nothing && !useOwnAppearance)
        appearance = renderer->currentAppearance.Get();
    TextureMaterial* layer = PixelExactQuad::SingleTextureLayer(appearance);
    if (!layer)
        return;
    // A turned quad never lands on the pixel grid: its size on screen is left at 0.
    const bool upright = GetRotation() == 0.0f;
    const Vector2& scale = GetScale();
    const f32 pixelWidth = upright ? width_ * scale.x * renderer->pixelsPerUnitX : 0.0f;
    const f32 pixelHeight = upright ? height_ * scale.y * renderer->pixelsPerUnitY : 0.0f;
    const TextureRect& t = GetTextureRect();
    state.emplace(*layer, appearance->material.Get(), pixelWidth, pixelHeight,
                  (t.u1 - t.u0) * static_cast<f32>(layer->texture->Width()),
                  (t.v1 - t.v0) * static_cast<f32>(layer->texture->Height()));
}

void Rectangle2D::Render(u8 useOwnAppearance, u8 useOwnMaterial)
{
    if (!IsVisible())
        return;
    const Applied applied = BeginAppearance(useOwnAppearance, useOwnMaterial);
    std::optional<PixelExactQuad> cheaper;
    MakeCheaper(cheaper, applied, useOwnAppearance);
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
