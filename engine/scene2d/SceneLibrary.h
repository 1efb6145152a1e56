#pragma once
// The materials, texture materials and appearances a scene file declares in its "library"
// element, kept while the file is read. Components refer to them by index (0 based, in the
// order of their elements); an index outside its list is ignored.
#include "core/RefPtr.h"
#include "render/Appearance.h"
#include "render/TextureMaterial.h"
#include "scene2d/XmlNodeStream.h"

#include <optional>
#include <vector>

namespace Ostrel::Graphics2D {

struct SceneLibrary {
    // A texture material with the layer key its element gave, under which appearances file it
    // (the texture's own key when none was given).
    struct TextureLayer {
        RefPtr<TextureMaterial> material;
        std::optional<u32> layerKey;
    };

    std::vector<RefPtr<Material>> materials;
    std::vector<TextureLayer> textureMaterials;
    u32 effects = 0; // declared and counted; nothing uses them
    std::vector<RefPtr<Appearance>> appearances;

    // The appearance at index, or empty.
    RefPtr<Appearance> AppearanceAt(i32 index) const;
};

// Reads the "library" element the stream stands on, up to its end element.
void ReadSceneLibrary(XmlNodeStream& stream, SceneLibrary& library);

// The bitmap texture of the file through the asset loader; empty when it cannot be loaded.
RefPtr<ITexture> LoadSceneTexture(const char* path);

} // namespace Ostrel::Graphics2D
