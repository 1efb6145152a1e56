#pragma once
// A texture atlas: one texture and the table of rectangles (regions) cut out of it, with the
// pixel size of each picture (frames). Built by the asset loader from an ".atl" file
// (AtlasFileReader.h); its texture is a second asset loaded by the name the file gives.
#include "core/RefPtr.h"
#include "render/IAssetData.h"
#include "render/ITexture.h"
#include "scene2d/AtlasFileReader.h"

#include <string>
#include <vector>

namespace Ostrel {

class TextureAtlasData : public IAssetData {
    OSTREL_OBJECT_TYPE(TextureAtlasData, IAssetData)

    TextureAtlasData() = default;
    TextureAtlasData(const TextureAtlasData&) = delete;
    TextureAtlasData& operator=(const TextureAtlasData&) = delete;
    ~TextureAtlasData() override;

    // Reads the atlas file and loads its texture through the asset loader with the same
    // parameters. False, with the reason on standard error and in LastError, when the file does
    // not read (see ReadAtlasFile) or the texture cannot be loaded.
    bool Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters) override;
    // Releases the texture and empties the region table; the frame table stays until the next
    // load replaces it.
    void Unload() override;

    u32 RegionCount() const { return static_cast<u32>(regions_.size()); }
    u32 FrameCount() const { return static_cast<u32>(frames_.size()); }
    // The region of a picture; an index outside the table gives the whole texture.
    const AtlasRegion& Region(u32 index) const;
    // The pixel size of a picture; an index outside the table gives 0 x 0.
    const AtlasFrame& Frame(u32 index) const;
    const RefPtr<ITexture>& Texture() const { return texture_; }
    const std::string& TextureName() const { return textureName_; }

    const std::string& LastError() const { return lastError_; }

private:
    bool Reject(const std::string& reason);

    std::vector<AtlasRegion> regions_;
    std::vector<AtlasFrame> frames_;
    RefPtr<ITexture> texture_;
    std::string textureName_;
    std::string lastError_;
};

} // namespace Ostrel
