/*
 * Reads the library of a scene file into the lists of a SceneLibrary. ReadSceneLibrary hands each
 * group element to its own reader, which walks the stream up to that group's end element. Colours,
 * blend colours and textures apply to the entry read last. Appearances look up their materials and
 * texture materials by index as they are read, so both groups have to come earlier in the file,
 * and they share the library's material objects instead of copying them. LoadSceneTexture also
 * serves the tiles of tile maps.
 */
#include "scene2d/SceneLibrary.h"

#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"

#include <cstring>

namespace Ostrel::Graphics2D {
namespace {

// With three entries 0 to 2 pass, while 3 and -1 fail.
template <class T>
bool InRange(const std::vector<T>& list, i32 index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Sets field from the attribute at position when the element has one.
template <class Field, class Read>
void SetIfGiven(const XmlNodeStream& stream, u32 position, Field& field, Read read)
{
    // An absent attribute leaves the value the object was constructed with; a present one is
    // converted to the field's own type.
    if (stream.Has(position))
        field = static_cast<Field>((stream.*read)(position));
}

void ReadMaterial(const XmlNodeStream& stream, SceneLibrary& library)
{
    RefPtr<Material> material = new Material();
    SetIfGiven(stream, 1, material->depthTest, &XmlNodeStream::Bool);
    SetIfGiven(stream, 2, material->alphaTest, &XmlNodeStream::Bool);
    SetIfGiven(stream, 3, material->blend, &XmlNodeStream::Bool);
    SetIfGiven(stream, 4, material->blendMode, &XmlNodeStream::Int);
    SetIfGiven(stream, 5, material->cullMode, &XmlNodeStream::Int);
    SetIfGiven(stream, 6, material->frontFace, &XmlNodeStream::Int);
    SetIfGiven(stream, 7, material->shadeModel, &XmlNodeStream::Int);
    // Added whatever attributes were given, so that the index of a material stays the position of
    // its element.
    library.materials.push_back(material);
}

// A colour element changes the latest material; before any material it is ignored.
void ReadMaterialColour(const XmlNodeStream& stream, SceneLibrary& library)
{
    if (library.materials.empty())
        return;
    Material& material = *library.materials.back();
    struct Slot {
        const char* name;
        Colour Material::*colour;
    };
    // Pairs each element name with the member it fills, so that one loop serves all the colours; a
    // name in no row changes none of them.
    static constexpr Slot slots[] = {{"ambient", &Material::ambient},   {"diffuse", &Material::diffuse},
                                     {"specular", &Material::specular}, {"emissive", &Material::emissive},
                                     {"background", &Material::background}};
    for (const Slot& slot : slots) {
        if (std::strcmp(stream.Name(), slot.name) == 0)
            material.*slot.colour = stream.ColourValue();
    }
    if (std::strcmp(stream.Name(), "shininess") == 0)
        material.shininess = stream.Float(0);
}

void ReadMaterials(XmlNodeStream& stream, SceneLibrary& library)
{
    stream.ReadUntilEnd("materials", [&] {
        if (stream.IsStart("material"))
            ReadMaterial(stream, library);
        else
            ReadMaterialColour(stream, library);
    });
}

void ReadTextureMaterial(const XmlNodeStream& stream, SceneLibrary& library)
{
    SceneLibrary::TextureLayer layer;
    layer.material = new TextureMaterial();
    TextureMaterial& material = *layer.material;
    // A key given as 0 differs from no key: the first files the layer under 0, the second makes
    // AddTextureProperty use the texture's key.
    if (stream.Has(1))
        layer.layerKey = static_cast<u32>(stream.Int(1));
    SetIfGiven(stream, 2, material.wrapS, &XmlNodeStream::Int);
    SetIfGiven(stream, 3, material.wrapT, &XmlNodeStream::Int);
    SetIfGiven(stream, 4, material.spareSetting, &XmlNodeStream::Int);
    SetIfGiven(stream, 5, material.magFilter, &XmlNodeStream::Int);
    SetIfGiven(stream, 6, material.minFilter, &XmlNodeStream::Int);
    SetIfGiven(stream, 7, material.envMode, &XmlNodeStream::Int);
    library.textureMaterials.push_back(std::move(layer));
}

void ReadTextureMaterials(XmlNodeStream& stream, SceneLibrary& library)
{
    stream.ReadUntilEnd("texmaterials", [&] {
        if (stream.IsStart("texmaterial")) {
            ReadTextureMaterial(stream, library);
            return;
        }
        if (library.textureMaterials.empty())
            return;
        TextureMaterial& current = *library.textureMaterials.back().material;
        if (stream.IsStart("blendcolor"))
            current.blendColour = stream.ColourValue();
        else if (stream.IsStart("texture"))
            current.texture = LoadSceneTexture(stream.Text(0));
    });
}

void ReadEffects(XmlNodeStream& stream, SceneLibrary& library)
{
    stream.ReadUntilEnd("effects", [&] {
        if (stream.IsStart("effect"))
            ++library.effects;
    });
}

// Files the texture material under its layer key unless the key is taken; one without a
// texture is ignored.
void AddTextureProperty(const XmlNodeStream& stream, SceneLibrary& library)
{
    const i32 index = stream.Int(0);
    if (library.appearances.empty() || !InRange(library.textureMaterials, index))
        return;
    const SceneLibrary::TextureLayer& layer = library.textureMaterials[static_cast<std::size_t>(index)];
    // The check has to precede the key: value_or evaluates its argument even when the element gave
    // a key, so LayerKey is called on the texture either way.
    if (!layer.material->texture)
        return;
    const u32 key = layer.layerKey.value_or(layer.material->texture->LayerKey());
    // With two layers under key 1 the first stays and the second is dropped.
    library.appearances.back()->textureMaterials.emplace(key, layer.material);
}

void ReadAppearances(XmlNodeStream& stream, SceneLibrary& library)
{
    stream.ReadUntilEnd("appearances", [&] {
        if (stream.IsStart("appearance")) {
            RefPtr<Appearance> appearance = new Appearance();
            const i32 index = stream.Int(1);
            // An index outside the list leaves the material as constructed; the appearance is
            // still added, so the indexes of later ones do not shift.
            if (InRange(library.materials, index))
                appearance->material = library.materials[static_cast<std::size_t>(index)];
            library.appearances.push_back(appearance);
        } else if (stream.IsStart("texprop")) {
            AddTextureProperty(stream, library);
        }
    });
}

} // namespace

RefPtr<Appearance> SceneLibrary::AppearanceAt(i32 index) const
{
    return InRange(appearances, index) ? appearances[static_cast<std::size_t>(index)] : RefPtr<Appearance>();
}

void ReadSceneLibrary(XmlNodeStream& stream, SceneLibrary& library)
{
    // A second library element adds to the same lists, as SceneFileReader passes one SceneLibrary
    // for the whole file: after three materials its first one has index 3.
    stream.ReadUntilEnd("library", [&] {
        if (stream.IsStart("materials"))
            ReadMaterials(stream, library);
        else if (stream.IsStart("texmaterials"))
            ReadTextureMaterials(stream, library);
        else if (stream.IsStart("effects"))
            ReadEffects(stream, library);
        else if (stream.IsStart("appearances"))
            ReadAppearances(stream, library);
    });
}

RefPtr<ITexture> LoadSceneTexture(const char* path)
{
    RefPtr<BitmapTextureData> texture = AssetLoader::Instance()->Load<BitmapTextureData>(path);
    // A texture object that is not loaded counts as a failure too. AddTextureProperty skips a
    // layer left without a texture this way.
    if (!texture || !texture->IsLoaded())
        return nullptr;
    return texture;
}

} // namespace Ostrel::Graphics2D
