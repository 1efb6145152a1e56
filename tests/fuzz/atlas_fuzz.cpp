// A texture atlas file, loaded through the asset loader as the atlas manager loads it (its
// texture cannot load without OpenGL), then the look-ups the manager makes in its tables.
#include "FuzzSupport.h"
#include "render/AssetLoader.h"
#include "scene2d/TextureAtlasData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::LoaderFiles files("atlas/interface.atl", data, size);
    (void)Ostrel::AssetLoader::Instance()->Load<Ostrel::TextureAtlasData>("atlas/interface.atl");
    Ostrel::AtlasFileContents contents;
    std::string error;
    if (!Ostrel::ReadAtlasFile(data, size, contents, error))
        return 0;
    f32 sum = 0.0f;
    for (const Ostrel::AtlasRegion& region : contents.regions)
        sum += (region.u1 - region.u0) * (region.v1 - region.v0);
    for (const Ostrel::AtlasFrame& frame : contents.frames)
        sum += static_cast<f32>(frame.width) / static_cast<f32>(frame.height ? frame.height : 1);
    (void)sum;
    return 0;
}
