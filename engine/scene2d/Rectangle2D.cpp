/*
 * Draws a textured or coloured quad and spares the pixels that would show nothing. Render applies
 * the appearance, lets MakeCheaper look for a single texture layer and trim the drawn part to that
 * texture's coverage, then fills the shared scratch quad and draws it. The trimmed part is kept
 * between draws together with the texture and texture rectangle it was worked out for. Filling
 * must come after trimming, because the vertices depend on the drawn part.
 */
#include <epoxy/gl.h>

#include "scene2d/Rectangle2D.h"

#include "core/Engine.h"
#include "render/PixelExactQuad.h"
#include "render/Renderer.h"
#include "render/TextureMaterial.h"
#include "render/TexturedArrays.h"
#include "scene2d/DrawStateRecord.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ostrel::Graphics2D {
namespace {
// Every rectangle fills this before drawing: no rectangle keeps vertex storage of its own.
QuadVertices scratchQuad;
} // namespace

void Rectangle2D::SetSize(f32 width, f32 height)
{
    width_ = width;
    height_ = height;
    // Set even when the new size equals the old one.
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
    // Positions and texture coordinates are cut by the same fractions, so trimming does not shift
    // or stretch the image. With height 40, y 0, v0 0, v1 1 and a top fraction of 0.25, the upper
    // edge moves to y 10 and its texture coordinate becomes 1 - 0.25 = 0.75.
    const f32 u0 = t.u0 + (t.u1 - t.u0) * part_.left;
    const f32 u1 = t.u0 + (t.u1 - t.u0) * part_.right;
    const f32 v0 = t.v0 + (t.v1 - t.v0) * part_.top;
    const f32 v1 = t.v0 + (t.v1 - t.v0) * part_.bottom;
    const f32 left = x_ + width_ * part_.left, right = x_ + width_ * part_.right;
    const f32 top = y_ + height_ * part_.top, bottom = y_ + height_ * part_.bottom;
    const f32 positions[12] = {left, bottom, 0.0f, right, bottom, 0.0f, left, top, 0.0f, right, top, 0.0f};
    const f32 texCoords[8] = {u0, 1.0f - v1, u1, 1.0f - v1, u0, 1.0f - v0, u1, 1.0f - v0};
    for (int i = 0; i < 12; ++i)
        quad.positions[i] = positions[i];
    for (int i = 0; i < 8; ++i)
        quad.texCoords[i] = texCoords[i];
}

void Rectangle2D::MakeCheaper(std::optional<PixelExactQuad>& state, Applied applied, u8 useOwnAppearance)
{
    const Renderer* renderer = Engine::Instance().renderer;
    // The shape's own appearance, or the scene's, applied once around all its components (with
    // the shape's own material over it, the scene's texture layer is not known here).
    const Appearance* appearance = nullptr;
    if (renderer && applied == Applied::Appearance)
        appearance = GetAppearance().Get();
    else if (renderer && applied == Applied::Nothing && !useOwnAppearance)
        appearance = renderer->currentAppearance.Get();
    TextureMaterial* layer = PixelExactQuad::SingleTextureLayer(appearance);
    if (!layer) {
        // The whole quad is drawn again, and the remembered texture is dropped so that a later
        // textured draw trims anew instead of taking this full part for its result.
        part_ = DrawnPart{};
        trimmedFor_ = nullptr;
        return;
    }
    // A turned quad never lands on the pixel grid: its size on screen is left at 0.
    const bool upright = GetRotation() == 0.0f;
    const Vector2& scale = GetScale();
    // Width 100 at scale 2 with 1.5 pixels per unit makes 300 pixels.
    const f32 pixelWidth = upright ? width_ * scale.x * renderer->pixelsPerUnitX : 0.0f;
    const f32 pixelHeight = upright ? height_ * scale.y * renderer->pixelsPerUnitY : 0.0f;
    const TextureRect& t = GetTextureRect();
    // Both sizes describe the whole quad, not the trimmed part; trimming cuts them in the same
    // proportion. A rectangle from u 0.25 to 0.75 on a texture 256 wide spans 128 texels, and a
    // mirrored one gives a negative count.
    state.emplace(*layer, appearance->material.Get(), pixelWidth, pixelHeight,
                  (t.u1 - t.u0) * static_cast<f32>(layer->texture->Width()),
                  (t.v1 - t.v0) * static_cast<f32>(layer->texture->Height()));
    TrimToCoverage(*layer->texture);
}

namespace {
// The fractions of the span [from, to] (either way round) at which the texel span [first, last)
// of a side of size texels begins and ends, a texel to spare on each side.
std::pair<f32, f32> PartOfSpan(f32 from, f32 to, i32 first, i32 last, i32 texels)
{
    const f32 size = static_cast<f32>(texels);
    // For texels 10 to 20 of 64 over the span 0 to 1 this gives 9/64 = 0.140625 and 21/64 =
    // 0.328125. Over 1 to 0 they come out as 0.859375 and 0.671875, hence the min and max; the
    // clamp drops a spare texel that falls outside the span.
    const f32 a = (static_cast<f32>(first - 1) / size - from) / (to - from);
    const f32 b = (static_cast<f32>(last + 1) / size - from) / (to - from);
    return {std::clamp(std::min(a, b), 0.0f, 1.0f), std::clamp(std::max(a, b), 0.0f, 1.0f)};
}
} // namespace

void Rectangle2D::TrimToCoverage(const ITexture& texture)
{
    const TextureRect& t = GetTextureRect();
    if (trimmedFor_ == &texture && trimmedRect_.u0 == t.u0 && trimmedRect_.v0 == t.v0 && trimmedRect_.u1 == t.u1 &&
        trimmedRect_.v1 == t.v1)
        return;
    trimmedFor_ = &texture;
    trimmedRect_ = t;
    // Back to the whole quad first, so the early return below leaves nothing trimmed.
    part_ = DrawnPart{};
    const TexelCoverage* coverage = texture.Coverage();
    // Equal edges would make PartOfSpan divide by zero.
    if (!coverage || t.u0 == t.u1 || t.v0 == t.v1)
        return;
    const f32 w = static_cast<f32>(coverage->Width());
    const f32 h = static_cast<f32>(coverage->Height());
    // Rounded outwards so that partly used texels count: u 0.1 to 0.3 of 64 texels is 6.4 to 19.2
    // and becomes 6 to 20.
    const TexelCoverage::Box rect{static_cast<i32>(std::floor(std::min(t.u0, t.u1) * w)),
                                  static_cast<i32>(std::floor(std::min(t.v0, t.v1) * h)),
                                  static_cast<i32>(std::ceil(std::max(t.u0, t.u1) * w)),
                                  static_cast<i32>(std::ceil(std::max(t.v0, t.v1) * h))};
    const TexelCoverage::Box box = coverage->CoveredBox(rect);
    if (box.Empty()) {
        // Nothing shows, so the quad shrinks to a point at its corner and fills no pixels.
        part_ = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const auto [left, right] = PartOfSpan(t.u0, t.u1, box.x0, box.x1, coverage->Width());
    const auto [top, bottom] = PartOfSpan(t.v0, t.v1, box.y0, box.y1, coverage->Height());
    part_ = {left, top, right, bottom};
}

bool Rectangle2D::RecordDrawState(DrawStateRecord& record) const
{
    RecordPlacement(record);
    if (DrawsBounds())
        return false;
    const TextureRect& t = GetTextureRect();
    for (f32 value : {width_, height_, x_, y_, t.u0, t.v0, t.u1, t.v1})
        record.Add(value);
    // The appearance has the last word: its result decides whether the quad counts as recorded.
    return record.Add(GetAppearance().Get());
}

void Rectangle2D::Render(u8 useOwnAppearance, u8 useOwnMaterial)
{
    if (!IsVisible())
        return;
    const Applied applied = BeginAppearance(useOwnAppearance, useOwnMaterial);
    std::optional<PixelExactQuad> cheaper;
    MakeCheaper(cheaper, applied, useOwnAppearance);
    FillQuad(scratchQuad);
    DrawTexturedArrays(GL_TRIANGLE_STRIP, scratchQuad.positions, 3, scratchQuad.texCoords, 4);
    EndAppearance(applied);
    // Drawn after the appearance is undone, so the outline does not take on the shape's material.
    if (DrawsBounds())
        DrawBounds();
}

} // namespace Ostrel::Graphics2D
