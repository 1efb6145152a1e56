#pragma once
// An OpenGL texture decoded from an image file held in memory (PNG, JPEG, BMP, TGA;
// see ImagePixels.h). Created through the asset loader, which caches it by file name.
#include "render/ITexture.h"

namespace Ostrel {

class BitmapTextureData : public ITexture {
    OSTREL_OBJECT_TYPE(BitmapTextureData, ITexture)

    // The layer key of bitmap textures.
    static constexpr u32 DefaultLayerKey = 14;

    BitmapTextureData() : ITexture(DefaultLayerKey) {}
    BitmapTextureData(const BitmapTextureData&) = delete;
    BitmapTextureData& operator=(const BitmapTextureData&) = delete;
    // Deletes the OpenGL texture when loaded.
    ~BitmapTextureData() override;

    // Decodes the image with the channels it has and uploads it to a new texture, rows flipped so
    // that the image's top row is at t = 1, at its own size, without mipmaps. False (and no
    // texture name) when the bytes are not an image the decoder reads. The parameters are ignored.
    bool Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters) override;
    // Deletes the OpenGL texture (only while an OpenGL context is current; without one the
    // texture already went with its context).
    void Unload() override;
    void Bind(u32 unit) override;
    void Unbind() override;
    u32 GLName() const override { return glName_; }
    // The last Load took the picture start-up decoded ahead (see PictureDecoding) rather than
    // decoding its bytes itself.
    bool TookPictureDecodedAhead() const { return tookDecodedAhead_; }

private:
    u32 glName_ = NoTexture;
    bool tookDecodedAhead_ = false;
};

} // namespace Ostrel
