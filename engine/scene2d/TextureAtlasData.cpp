/*
 * Turns an atlas file's bytes into region and frame tables plus a texture fetched as a separate
 * asset, and answers lookups by picture index. Load parses into temporaries first and then fetches
 * the texture by the name it has just read. Failures leave through Reject, which records the
 * reason and returns false.
 */
#include "scene2d/TextureAtlasData.h"

#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"

#include <cstdio>

namespace Ostrel {

namespace {

// Lookups return references, so the answers for an index outside the tables need static storage to
// outlive the call.
const AtlasRegion kWholeTexture{};
const AtlasFrame kNoFrame{};

} // namespace

TextureAtlasData::~TextureAtlasData()
{
    if (IsLoaded()) {
        Unload();
        SetFileName(std::string());
        SetLoaded(false);
    }
}

bool TextureAtlasData::Reject(const std::string& reason)
{
    lastError_ = reason;
    std::fprintf(stderr, "Atlas rejected: %s: %s\n", FileName().c_str(), reason.c_str());
    return false;
}

bool TextureAtlasData::Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters)
{
    lastError_.clear();
    AtlasFileContents contents;
    std::string error;
    if (!ReadAtlasFile(buffer, size, contents, error))
        return Reject(error);
    // Reached only after a successful read, so a malformed file leaves the earlier tables, name
    // and texture in place.
    regions_ = std::move(contents.regions);
    frames_ = std::move(contents.frames);
    textureName_ = std::move(contents.textureName);
    texture_.Reset();
    RefPtr<BitmapTextureData> texture = AssetLoader::Instance()->Load<BitmapTextureData>(textureName_, parameters);
    if (!texture || !texture->IsLoaded())
        return Reject("texture \"" + textureName_ + "\" could not be loaded");
    texture_ = texture;
    return true;
}

void TextureAtlasData::Unload()
{
    texture_.Reset();
    regions_.clear();
}

const AtlasRegion& TextureAtlasData::Region(u32 index) const
{
    return index < regions_.size() ? regions_[index] : kWholeTexture;
}

const AtlasFrame& TextureAtlasData::Frame(u32 index) const
{
    return index < frames_.size() ? frames_[index] : kNoFrame;
}

} // namespace Ostrel
