#pragma once
// A texture asset that can be bound for drawing.
#include "render/IAssetData.h"
#include "render/TexelCoverage.h"

#include <atomic>
#include <memory>
#include <utility>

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

    // The image's size in texels (0 while unknown) and whether every texel is fully opaque.
    u32 Width() const { return width_; }
    u32 Height() const { return height_; }
    bool Opaque() const { return opaque_; }
    // Which texels show anything; null when every texel does (or nothing is known).
    const TexelCoverage* Coverage() const { return coverage_.get(); }
    // A number given anew each time an image is loaded into a texture (0 before any): equal
    // numbers mean the same texels, even for a texture object at an address used before.
    u32 ContentSerial() const { return contentSerial_; }

    static constexpr u32 NoTexture = 0xFFFFFFFFu;

protected:
    void SetImageInfo(u32 width, u32 height, bool opaque, std::shared_ptr<const TexelCoverage> coverage)
    {
        width_ = width;
        height_ = height;
        opaque_ = opaque;
        coverage_ = std::move(coverage);
        contentSerial_ = NextContentSerial();
    }

private:
    u32 layerKey_;
    u32 width_ = 0;
    u32 height_ = 0;
    bool opaque_ = false;
    std::shared_ptr<const TexelCoverage> coverage_;
    u32 contentSerial_ = 0;

    static u32 NextContentSerial()
    {
        // Textures may be loaded on a loader thread with a shared context.
        static std::atomic<u32> last{0};
        return ++last;
    }
};

} // namespace Ostrel
