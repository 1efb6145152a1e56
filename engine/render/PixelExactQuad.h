#pragma once
// Cheaper state for drawing one textured quad where it changes nothing on screen. A quad whose
// texels land one to one on the window's pixels is sampled with nearest filtering: linear
// filtering there only mixes each texel with a fraction of its neighbours, and costs a software
// rasteriser four texture reads a pixel instead of one; any other quad gets the layer's own
// filters (the layer keeps what it set, so a run of quads alike changes nothing). A quad of a
// fully opaque texture drawn at full alpha with ordinary alpha blending is drawn with blending off,
// which gives the same pixels without reading the frame buffer; the object turns blending back on
// when it goes.
#include "core/Types.h"

namespace Ostrel {

class Appearance;
class Material;
class TextureMaterial;

class PixelExactQuad {
public:
    // layer: the texture layer applied for the quad (its texture bound); material: the material
    // applied with it (may be null); pixelWidth and pixelHeight: the quad's size on screen;
    // texelWidth and texelHeight: the size of its texture rectangle in texels.
    PixelExactQuad(TextureMaterial& layer, const Material* material, f32 pixelWidth, f32 pixelHeight,
                   f32 texelWidth, f32 texelHeight);
    ~PixelExactQuad();
    PixelExactQuad(const PixelExactQuad&) = delete;
    PixelExactQuad& operator=(const PixelExactQuad&) = delete;

    // The single texture layer of the appearance, with a loaded texture of known size; or null.
    static TextureMaterial* SingleTextureLayer(const Appearance* appearance);
    // Whether a side of the size in pixels shows the texels one to one.
    static bool OneToOne(f32 pixels, f32 texels);

    bool SamplesNearest() const { return nearest_; }
    bool BlendingOff() const { return blendingOff_; }

private:
    bool nearest_ = false;
    bool blendingOff_ = false;
};

} // namespace Ostrel
