#include <epoxy/gl.h>

#include "render/PixelExactQuad.h"

#include "render/Appearance.h"
#include "render/TextureMaterial.h"

#include <cmath>

namespace Ostrel {
namespace {
// Sizes worked out in world units carry rounding; a hundredth of a pixel is far below it showing.
constexpr f32 PixelTolerance = 0.01f;
// The blend mode that mixes by the drawn alpha (source alpha, one minus source alpha).
constexpr i32 AlphaBlendMode = 2;
constexpr i32 ReplaceEnvironment = 0;
constexpr i32 ModulateEnvironment = 1;

bool IsAlphaBlended(const Material& material)
{
    GLboolean enabled = GL_FALSE;
    glGetBooleanv(GL_BLEND, &enabled);
    return enabled == GL_TRUE && material.blend && material.blendMode == AlphaBlendMode;
}

// Whether every pixel drawn by the layer comes out at full alpha.
bool DrawsOpaque(const TextureMaterial& layer, const Material& material)
{
    if (!layer.texture->Opaque())
        return false;
    if (layer.envMode == ReplaceEnvironment)
        return true;
    return layer.envMode == ModulateEnvironment && material.background.a == 255;
}
} // namespace

TextureMaterial* PixelExactQuad::SingleTextureLayer(const Appearance* appearance)
{
    if (!appearance || appearance->textureMaterials.size() != 1 || appearance->thirdLayer)
        return nullptr;
    auto* layer = dynamic_cast<TextureMaterial*>(appearance->textureMaterials.begin()->second.Get());
    if (!layer || !layer->texture || !layer->texture->IsLoaded() || layer->texture->Width() == 0)
        return nullptr;
    return layer;
}

bool PixelExactQuad::OneToOne(f32 pixels, f32 texels)
{
    return std::fabs(std::fabs(pixels) - std::fabs(texels)) < PixelTolerance;
}

PixelExactQuad::PixelExactQuad(TextureMaterial& layer, const Material* material, f32 pixelWidth, f32 pixelHeight,
                               f32 texelWidth, f32 texelHeight)
{
    nearest_ = OneToOne(pixelWidth, texelWidth) && OneToOne(pixelHeight, texelHeight);
    layer.ApplyFilters(nearest_);
    if (material && IsAlphaBlended(*material) && DrawsOpaque(layer, *material)) {
        blendingOff_ = true;
        glDisable(GL_BLEND);
    }
}

PixelExactQuad::~PixelExactQuad()
{
    if (blendingOff_)
        glEnable(GL_BLEND);
}

} // namespace Ostrel
