#include <epoxy/gl.h>

#include "render/TextureMaterial.h"

namespace Ostrel {
namespace {

GLint WrapMode(i32 setting)
{
    return setting == 1 ? GL_CLAMP : GL_REPEAT;
}

GLint MinFilter(i32 setting)
{
    static constexpr GLint filters[] = {GL_NEAREST,
                                        GL_LINEAR,
                                        GL_NEAREST_MIPMAP_NEAREST,
                                        GL_NEAREST_MIPMAP_LINEAR,
                                        GL_LINEAR_MIPMAP_NEAREST,
                                        GL_LINEAR_MIPMAP_LINEAR};
    return setting >= 0 && setting < 6 ? filters[setting] : GL_LINEAR;
}

void ApplyEnvironment(i32 mode, const Colour& blendColour)
{
    static constexpr GLint modes[] = {GL_REPLACE, GL_MODULATE, GL_DECAL, GL_BLEND, GL_ADD};
    if (mode < 0 || mode >= 5)
        return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modes[mode]);
    if (mode == 3) {
        // As fractions of full intensity: the integer form of the call would map 0..255 onto a
        // tiny part of the range and blend towards black.
        const GLfloat colour[4] = {blendColour.r / 255.0f, blendColour.g / 255.0f, blendColour.b / 255.0f,
                                   blendColour.a / 255.0f};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    }
}

} // namespace

void TextureMaterial::Apply()
{
    if (!HasLoadedTexture())
        return;
    if (texture->GLName() == ITexture::NoTexture) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    // Texture parameters belong to the bound texture object, so the layer's texture is bound
    // before they are set.
    texture->Bind(0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(wrapT));
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    SetFilters(false);
    ApplyEnvironment(envMode, blendColour);
}

void TextureMaterial::ApplyFilters(bool nearest)
{
    if (nearest != nearestSet_)
        SetFilters(nearest);
}

void TextureMaterial::SetFilters(bool nearest)
{
    nearestSet_ = nearest;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : MinFilter(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest || magFilter != 1 ? GL_NEAREST : GL_LINEAR);
}

void TextureMaterial::Unapply()
{
    if (!HasLoadedTexture())
        return;
    texture->Unbind();
    glDisable(GL_TEXTURE_2D);
}

} // namespace Ostrel
