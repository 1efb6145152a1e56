/*
 * Turns image bytes into an OpenGL texture and manages that texture's lifetime. Loading takes a
 * picture decoded ahead or decodes one, uploads it with the caller's GL state put back, and
 * records the size, opacity and coverage. Loading, unloading and binding all act on the current
 * OpenGL context.
 */
#include <epoxy/gl.h>

#include "render/BitmapTextureData.h"

#include "render/PictureDecoding.h"

#include <SDL.h>

namespace Ostrel {

BitmapTextureData::~BitmapTextureData()
{
    // The cleanup runs here because a base class destructor could no longer reach this class's
    // Unload.
    if (IsLoaded()) {
        Unload();
        SetFileName(std::string());
        SetLoaded(false);
    }
}

namespace {

// The result serves as both the internal format and the format of the source bytes, so channel
// count and storage stay matched.
GLenum PixelFormat(i32 channels)
{
    switch (channels) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    default: return GL_RGBA;
    }
}

} // namespace

bool BitmapTextureData::Load(const u8* buffer, u32 size, const RefPtr<IObject>& /*parameters*/)
{
    // Without a current context the GL calls below have nothing to act on, so the load fails
    // before any decoding.
    if (!buffer || size == 0 || !SDL_GL_GetCurrentContext())
        return false;
    // A picture start-up decoded ahead is taken as it is; any other is decoded here.
    std::optional<DecodedPicture> picture = PictureDecoding::TakeBegun(FileName(), buffer, size);
    tookDecodedAhead_ = picture.has_value();
    if (!picture)
        picture = DecodePicture(buffer, size);
    if (!picture)
        return false;
    const ImagePixels* image = &picture->image;
    // The upload leaves the bound texture and the unpack alignment as it found them.
    GLint previous = 0;
    GLint alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // With the default alignment of 4, a row of three RGB pixels, 9 bytes, would be read as 12 and
    // the following rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows are packed
    const GLenum format = PixelFormat(image->channels);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image->width, image->height, 0, format,
                 GL_UNSIGNED_BYTE, image->bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // The default minifying filter expects mipmaps, and with only level 0 uploaded the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glName_ = name;
    SetImageInfo(static_cast<u32>(image->width), static_cast<u32>(image->height), picture->opaque,
                 std::move(picture->coverage));
    return true;
}

void BitmapTextureData::Unload()
{
    // Without a context the name is only forgotten. Resetting it below makes a second call
    // harmless.
    if (glName_ != NoTexture && SDL_GL_GetCurrentContext()) {
        const GLuint name = glName_;
        glDeleteTextures(1, &name);
    }
    glName_ = NoTexture;
}

void BitmapTextureData::Bind(u32 /*unit*/)
{
    // The unit is ignored: the texture goes to whichever unit is active.
    glBindTexture(GL_TEXTURE_2D, glName_);
}

void BitmapTextureData::Unbind()
{
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Ostrel
