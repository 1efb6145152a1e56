#pragma once
// One texture layer of an appearance: a texture with its wrap, filter and texture-environment
// settings. A layer without a texture, or whose texture is not loaded, does nothing.
#include "core/RefPtr.h"
#include "render/ITexture.h"
#include "render/Material.h"

#include <utility>

namespace Ostrel {

class TextureMaterial : public IMaterial {
    OSTREL_OBJECT_TYPE(TextureMaterial, IMaterial)

    TextureMaterial() = default;
    explicit TextureMaterial(RefPtr<ITexture> texture) : texture(std::move(texture)) {}

    // Enables 2D texturing, binds the texture, then sets its wrap, filters and the environment.
    void Apply() override;
    // Unbinds the texture and disables 2D texturing.
    void Unapply() override;
    // While the layer is applied: nearest filters for both directions, or the layer's own, on
    // its bound texture (nothing to do when they are already set).
    void ApplyFilters(bool nearest);

    RefPtr<ITexture> texture;
    i32 wrapS = 1;        // 1 clamp, other values repeat
    i32 wrapT = 1;        // 1 clamp, other values repeat
    i32 spareSetting = 1; // read from scene files, never applied
    i32 magFilter = 1;    // 1 linear, other values nearest
    i32 minFilter = 1;    // 0 nearest, 1 linear, 2..5 the four mipmap filters
    i32 envMode = 0;      // 0 replace, 1 modulate, 2 decal, 3 blend, 4 add
    Colour blendColour{0, 0, 0, 255}; // environment colour of mode 3

private:
    bool HasLoadedTexture() const { return texture && texture->IsLoaded(); }
    void SetFilters(bool nearest);

    bool nearestSet_ = false;
};

} // namespace Ostrel
