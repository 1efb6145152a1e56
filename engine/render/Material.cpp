/*
 * Turns the fields of a Material into fixed-function state on the calling thread's current OpenGL
 * context, one group after another. Nothing is remembered here between calls: where a switch is
 * off or a selector lies outside its table, the factors, function or face set earlier stay in
 * OpenGL.
 */
#include <epoxy/gl.h>

#include "render/Material.h"

namespace Ostrel {
namespace {

void ApplyBlending(u8 blend, i32 mode)
{
    if (!blend) {
        glDisable(GL_BLEND);
        return;
    }
    static constexpr GLenum factors[][2] = {
        {GL_ONE, GL_ZERO},
        {GL_SRC_ALPHA, GL_ONE},
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {GL_DST_COLOR, GL_ZERO},
        {GL_DST_COLOR, GL_SRC_COLOR},
    };
    // A mode outside 0..4 still enables blending, with the factors last set. Mode 2 at source
    // alpha 0.25 gives a quarter of the drawn colour plus three quarters of what is there.
    if (mode >= 0 && mode < 5)
        glBlendFunc(factors[mode][0], factors[mode][1]);
    glEnable(GL_BLEND);
}

void ApplyAlphaTest(u8 alphaTest, i32 function, u8 reference)
{
    if (!alphaTest) {
        glDisable(GL_ALPHA_TEST);
        return;
    }
    static constexpr GLenum functions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                           GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // The divisor is floating point because an integer one would give 0 for every reference below
    // 255. Reference 128 becomes about 0.502, so under function 6 (gequal) a fragment of alpha 0.5
    // is dropped.
    if (function >= 0 && function < 8)
        glAlphaFunc(functions[function], static_cast<GLclampf>(reference / 255.0));
    glEnable(GL_ALPHA_TEST);
}

void ApplyFrontFace(i32 frontFace)
{
    if (frontFace == 0)
        glFrontFace(GL_CW);
    else if (frontFace == 1)
        glFrontFace(GL_CCW);
}

void ApplyCulling(i32 cullMode)
{
    if (cullMode == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    static constexpr GLenum faces[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
    // Mode 0 has already returned, hence the shift by one: mode 2 picks faces[1], GL_BACK.
    if (cullMode >= 1 && cullMode <= 3)
        glCullFace(faces[cullMode - 1]);
}

// The integer form of the material call, each component given as stored (0..255).
void MaterialColour(GLenum which, const Colour& colour)
{
    const GLint values[4] = {colour.r, colour.g, colour.b, colour.a};
    glMaterialiv(GL_FRONT_AND_BACK, which, values);
}

} // namespace

void Material::Apply()
{
    ApplyBlending(blend, blendMode);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    ApplyAlphaTest(alphaTest, alphaFunction, alphaReference);
    ApplyFrontFace(frontFace);
    ApplyCulling(cullMode);
    glShadeModel(shadeModel == 0 ? GL_FLAT : GL_SMOOTH);
    MaterialColour(GL_EMISSION, emissive);
    MaterialColour(GL_AMBIENT, ambient);
    MaterialColour(GL_DIFFUSE, diffuse);
    MaterialColour(GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    glColor4ub(background.r, background.g, background.b, background.a);
}

} // namespace Ostrel
