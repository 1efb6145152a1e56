#pragma once
// Base of the drawn shapes: an appearance applied around drawing, a primitive kind and the
// texture rectangle (u0, v0) - (u1, v1) that textured shapes map.
#include "core/RefPtr.h"
#include "render/Appearance.h"
#include "scene2d/IComponent2D.h"

#include <utility>

namespace Ostrel::Graphics2D {

struct TextureRect {
    f32 u0 = 0.0f;
    f32 v0 = 0.0f;
    f32 u1 = 1.0f;
    f32 v1 = 1.0f;
};

class IShape2D : public IComponent2D {
    OSTREL_OBJECT_TYPE(IShape2D, IComponent2D)

    // Primitive kinds set by the constructors of the shapes.
    enum PrimitiveKind : u32 { Text = 0, Lines = 2, Disc = 3, Quad = 7 };

    explicit IShape2D(u32 primitiveKind) : primitiveKind_(primitiveKind) {}

    void SetAppearance(RefPtr<Appearance> appearance) { appearance_ = std::move(appearance); }
    const RefPtr<Appearance>& GetAppearance() const { return appearance_; }
    u32 GetPrimitiveKind() const { return primitiveKind_; }
    void SetTextureRect(f32 u0, f32 v0, f32 u1, f32 v1) { textureRect_ = {u0, v0, u1, v1}; }
    const TextureRect& GetTextureRect() const { return textureRect_; }

protected:
    // What BeginAppearance applied, for EndAppearance to undo.
    enum class Applied { Nothing, Appearance, MaterialOnly };

    // With useOwnAppearance the shape's appearance becomes the renderer's current appearance
    // and is applied; otherwise, with useOwnMaterial, only its material is applied. A shape
    // without an appearance applies nothing.
    Applied BeginAppearance(u8 useOwnAppearance, u8 useOwnMaterial);
    // Empties the renderer's current appearance and undoes what BeginAppearance applied.
    void EndAppearance(Applied applied);

private:
    RefPtr<Appearance> appearance_;
    u32 primitiveKind_;
    TextureRect textureRect_;
};

} // namespace Ostrel::Graphics2D
