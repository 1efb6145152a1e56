/*
 * Flattens an appearance into the record's words, so that comparing two word lists compares two
 * draw states. The address goes in first, then the material, the keyed texture layers and the
 * third layer. When a layer is not a TextureMaterial the result is false and the words added so
 * far remain, so the caller must not rely on that record.
 */
#include "scene2d/DrawStateRecord.h"

#include "render/Appearance.h"
#include "render/TextureMaterial.h"

namespace Ostrel::Graphics2D {
namespace {
void AddMaterial(DrawStateRecord& record, const Material& m)
{
    for (u32 word : {static_cast<u32>(m.blendMode), static_cast<u32>(m.cullMode), static_cast<u32>(m.frontFace),
                     static_cast<u32>(m.shadeModel), static_cast<u32>(m.alphaFunction), static_cast<u32>(m.depthTest),
                     static_cast<u32>(m.alphaTest), static_cast<u32>(m.blend), static_cast<u32>(m.alphaReference)})
        record.Add(word);
    for (Colour colour : {m.ambient, m.specular, m.diffuse, m.emissive, m.background})
        record.Add(colour);
    record.Add(m.shininess);
}

bool AddLayer(DrawStateRecord& record, const IMaterial* layer)
{
    const auto* texture = dynamic_cast<const TextureMaterial*>(layer);
    if (!texture)
        return false;
    record.Add(texture->texture.Get());
    // The address alone would miss new content in the same texture object.
    if (texture->texture)
        record.Add(texture->texture->ContentSerial());
    // spareSetting is left out because Apply never uses it.
    for (i32 setting : {texture->wrapS, texture->wrapT, texture->magFilter, texture->minFilter, texture->envMode})
        record.Add(static_cast<u32>(setting));
    record.Add(texture->blendColour);
    return true;
}
} // namespace

bool DrawStateRecord::Add(const Appearance* appearance)
{
    Add(static_cast<const void*>(appearance));
    if (!appearance)
        return true;
    if (appearance->material)
        AddMaterial(*this, *appearance->material);
    for (const auto& [key, layer] : appearance->textureMaterials) {
        // The key is recorded even when its layer is null.
        Add(key);
        if (layer && !AddLayer(*this, layer.Get()))
            return false;
    }
    return !appearance->thirdLayer || AddLayer(*this, appearance->thirdLayer.Get());
}

} // namespace Ostrel::Graphics2D
