#pragma once
// A texture asset that can be bound for drawing.
#include "render/IAssetData.h"

namespace Ostrel {

class ITexture : public IAssetData {
    OSTREL_OBJECT_TYPE(ITexture, IAssetData)

    explicit ITexture(u32 layerKey) : layerKey_(layerKey) {}

    virtual void Bind(u32 unit) = 0;
    virtual void Unbind() = 0;
    // The OpenGL texture name; NoTexture until loaded.
    virtual u32 GLName() const = 0;

    // The key under which an appearance built around this texture files its texture layer.
    u32 LayerKey() const { return layerKey_; }

    static constexpr u32 NoTexture = 0xFFFFFFFFu;

private:
    u32 layerKey_;
};

} // namespace Ostrel
