#pragma once
// The textured or coloured quad behind every sprite, button and panel: width x height from its
// corner (x, y) in the component's own coordinates. Texturing and colour come from the applied
// appearance.
#include "render/PixelExactQuad.h"
#include "scene2d/IShape2D.h"

#include <optional>

namespace Ostrel {
class ITexture;
}

namespace Ostrel::Graphics2D {

// The four vertices of a quad as drawn: a triangle strip of positions (3 f32 each, z 0) and
// texture coordinates (2 f32 each).
struct QuadVertices {
    f32 positions[12];
    f32 texCoords[8];
};

class Rectangle2D : public IShape2D {
    OSTREL_OBJECT_TYPE(Rectangle2D, IShape2D)

    Rectangle2D() : IShape2D(Quad) {}

    // Sets the size and the size-changed flag.
    void SetSize(f32 width, f32 height);
    void SetCorner(f32 x, f32 y);
    f32 Width() const { return width_; }
    f32 Height() const { return height_; }
    f32 CornerX() const { return x_; }
    f32 CornerY() const { return y_; }
    bool SizeChanged() const { return sizeChanged_ != 0; }
    void SetSizeChanged(bool changed) { sizeChanged_ = changed ? 1 : 0; }

    // The part of the quad that is drawn, as fractions of its width from the left and of its
    // height from the top; the texture coordinates are cut to match and the size stays the quad's.
    // Drawing sets it to the part of the texture rectangle that shows anything (with a texel to
    // spare for filtering), so that no pixel is filled for a transparent margin.
    struct DrawnPart {
        f32 left = 0.0f;
        f32 top = 0.0f;
        f32 right = 1.0f;
        f32 bottom = 1.0f;
        bool operator==(const DrawnPart&) const = default;
    };
    void SetDrawnPart(const DrawnPart& part) { part_ = part; }
    const DrawnPart& GetDrawnPart() const { return part_; }

    // The quad's strip: (x, y + h), (x + w, y + h), (x, y), (x + w, y) with texture coordinates
    // (u0, 1 - v1), (u1, 1 - v1), (u0, 1 - v0), (u1, 1 - v0), each cut to the drawn part.
    void FillQuad(QuadVertices& quad) const;
    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override;
    // Its place, size, texture rectangle and appearance; a quad that outlines its bounds is not
    // recorded.
    bool RecordDrawState(DrawStateRecord& record) const override;

private:
    // The cheaper drawing state that shows the same pixels (see PixelExactQuad.h), for a quad
    // textured by its own appearance or by its scene's.
    void MakeCheaper(std::optional<PixelExactQuad>& state, Applied applied, u8 useOwnAppearance);
    // The drawn part for the texture's coverage, worked out again only when the texture or the
    // texture rectangle changed.
    void TrimToCoverage(const ITexture& texture);

    f32 width_ = 0.0f;
    f32 height_ = 0.0f;
    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    DrawnPart part_;
    const ITexture* trimmedFor_ = nullptr;
    TextureRect trimmedRect_;
    u8 sizeChanged_ = 0;
};

} // namespace Ostrel::Graphics2D
