#include <epoxy/gl.h>

#include "render/BitmapTextureData.h"

#include <SDL.h>
#include <SOIL/SOIL.h>
#include <climits>

namespace Ostrel {

BitmapTextureData::~BitmapTextureData()
{
    if (IsLoaded()) {
        Unload();
        SetFileName(std::string());
        SetLoaded(false);
    }
}

bool BitmapTextureData::Load(const u8* buffer, u32 size, const RefPtr<IObject>& /*parameters*/)
{
    if (!buffer || size == 0 || size > static_cast<u32>(INT_MAX) || !SDL_GL_GetCurrentContext())
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    const unsigned int created = SOIL_load_OGL_texture_from_memory(buffer, static_cast<int>(size), SOIL_LOAD_AUTO,
                                                                   name, SOIL_FLAG_INVERT_Y);
    if (created == 0) {
        // The decoder failed and left the generated name unused.
        glDeleteTextures(1, &name);
        return false;
    }
    glName_ = created;
    return true;
}

void BitmapTextureData::Unload()
{
    if (glName_ != NoTexture && SDL_GL_GetCurrentContext()) {
        const GLuint name = glName_;
        glDeleteTextures(1, &name);
    }
    glName_ = NoTexture;
}

void BitmapTextureData::Bind(u32 /*unit*/)
{
    glBindTexture(GL_TEXTURE_2D, glName_);
}

void BitmapTextureData::Unbind()
{
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Ostrel
