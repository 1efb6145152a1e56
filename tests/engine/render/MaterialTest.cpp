/*
 * Applies materials, texture layers and whole appearances, then reads the outcome back. The
 * material and layer tests each open a GL screen, set fields, call Apply and query the
 * fixed-function state, so they depend on what the context held before. The appearance test needs
 * no context: recording fakes write each call into a shared log, and the order of the log is what
 * is compared.
 */
#include <epoxy/gl.h>

#include "render/Appearance.h"
#include "render/BitmapTextureData.h"
#include "render/TextureMaterial.h"
#include "support/DrawingFakes.h"
#include "support/GlTestScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Ostrel {
namespace {

using testsupport::RecordingLayer;
using testsupport::RecordingMaterial;

// Only for states with a single value: a query that returns several would write past the one
// integer here.
GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// GL keeps the colour as fractions of 1, so each is scaled by 255 and rounded. Without the added
// half, a component sent as 20 that reads back as 19.9999 would be cut to 19.
Colour CurrentColour()
{
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    auto byte = [](GLfloat v) { return static_cast<u8>(v * 255.0f + 0.5f); };
    return {byte(colour[0]), byte(colour[1]), byte(colour[2]), byte(colour[3])};
}

// The query writes four integers, so the vector must have its full size beforehand. GL maps 1.0 to
// the largest integer here, unlike the 0 to 255 scale that CurrentColour works in.
std::vector<GLint> MaterialColour(GLenum which)
{
    std::vector<GLint> values(4);
    glGetMaterialiv(GL_FRONT, which, values.data());
    return values;
}

// Parameters can be read only from the bound texture, so the previous binding is put back
// afterwards. Callers can therefore inspect one texture without disturbing the binding they test
// next.
GLint TextureParameter(GLuint texture, GLenum name)
{
    GLint previous = Integer(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return value;
}

// Load is called directly here, not through AssetLoader, so the loaded flag is set by hand.
// Without it a layer would take the texture for an unloaded one and do nothing. If decoding fails
// the texture is returned unloaded.
RefPtr<BitmapTextureData> LoadedTexture()
{
    const std::vector<u8> image = testsupport::MakeTga(1, 1, {{9, 9, 9, 255}});
    RefPtr<BitmapTextureData> texture = new BitmapTextureData();
    if (texture->Load(image.data(), static_cast<u32>(image.size()), nullptr))
        texture->SetLoaded(true);
    return texture;
}

TEST(MaterialTest, DefaultMaterialState)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    // These four states start as the opposite of what is expected below, so the checks pass only
    // if Apply really writes them.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    RefPtr<Material> material = new Material();
    material->Apply();

    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(CurrentColour(), (Colour{0, 0, 0, 255}));
    EXPECT_EQ(MaterialColour(GL_AMBIENT), (std::vector<GLint>{51, 51, 51, 255}));
    EXPECT_EQ(MaterialColour(GL_DIFFUSE), (std::vector<GLint>{204, 204, 204, 255}));
}

TEST(MaterialTest, EachSettingProducesItsState)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    RefPtr<Material> material = new Material();
    // The fields hold small codes that Apply turns into GL constants. As the checks show, blend
    // mode 1 gives GL_SRC_ALPHA with GL_ONE, alpha function 4 gives GL_GREATER, front face 0 gives
    // GL_CW, cull mode 2 gives GL_BACK and shade model 0 gives GL_FLAT. The background becomes the
    // current colour.
    material->blend = 1;
    material->blendMode = 1;
    material->depthTest = 0;
    material->alphaTest = 1;
    material->alphaFunction = 4;
    material->alphaReference = 128;
    material->frontFace = 0;
    material->cullMode = 2;
    material->shadeModel = 0;
    material->background = {10, 20, 30, 40};
    material->emissive = {1, 2, 3, 4};
    material->Apply();

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GL_GREATER);
    // The reference is a byte in the material but a fraction in GL: 128 becomes 128 / 255, about
    // 0.502, hence the float query and the tolerance.
    GLfloat reference = 0.0f;
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    EXPECT_NEAR(reference, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_FLAT);
    EXPECT_EQ(CurrentColour(), (Colour{10, 20, 30, 40}));
    EXPECT_EQ(MaterialColour(GL_EMISSION), (std::vector<GLint>{1, 2, 3, 4}));

    // A second material sends its own emission colour; values outside the tables fall back.
    RefPtr<Material> other = new Material();
    other->emissive = {50, 60, 70, 80};
    other->blend = 1;
    // Blend mode 9 must end at GL_ONE, alpha function 12 at GL_GREATER, cull mode 7 at GL_BACK and
    // front face 5 at GL_CW, with the tests themselves still enabled.
    other->blendMode = 9;
    other->alphaTest = 1;
    other->alphaFunction = 12;
    other->cullMode = 7;
    other->frontFace = 5;
    other->Apply();
    EXPECT_EQ(MaterialColour(GL_EMISSION), (std::vector<GLint>{50, 60, 70, 80}));
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE);
    EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GL_GREATER);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
}

TEST(MaterialTest, TextureLayerSetsItsTextureStateAndUndoesIt)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    RefPtr<BitmapTextureData> texture = LoadedTexture();
    ASSERT_TRUE(texture->IsLoaded());
    // A second texture is bound first, so that a layer which set its parameters before binding its
    // own texture would change this one. A new texture has GL_LINEAR as its magnification filter,
    // while the layer asks for GL_NEAREST.
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);

    RefPtr<TextureMaterial> layer = new TextureMaterial(texture);
    // Only one setting of each pair is changed, so a mix-up shows: T must repeat while S stays
    // clamped, and magnification is nearest while minification stays linear.
    layer->wrapT = 0;
    layer->magFilter = 0;
    layer->Apply();

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), texture->GLName());
    EXPECT_EQ(TextureParameter(texture->GLName(), GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(TextureParameter(texture->GLName(), GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(TextureParameter(texture->GLName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(texture->GLName(), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // The texture bound before keeps its own settings.
    EXPECT_EQ(TextureParameter(other, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_REPLACE);

    layer->Unapply();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Unapply binds 0; it does not bring back the texture that was bound before Apply.
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
    glDeleteTextures(1, &other);
}

TEST(MaterialTest, BlendEnvironmentLayersSendTheirOwnColours)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    RefPtr<BitmapTextureData> texture = LoadedTexture();
    // The two colours differ in red, blue and alpha, so a second layer that reused the colour of
    // the first would be noticed.
    for (const Colour colour : {Colour{255, 0, 0, 255}, Colour{0, 0, 255, 0}}) {
        RefPtr<TextureMaterial> layer = new TextureMaterial(texture);
        layer->envMode = 3;
        layer->blendColour = colour;
        layer->Apply();
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_BLEND);
        GLfloat sent[4] = {};
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, sent);
        EXPECT_NEAR(sent[0], colour.r / 255.0f, 1e-3f);
        EXPECT_NEAR(sent[2], colour.b / 255.0f, 1e-3f);
        EXPECT_NEAR(sent[3], colour.a / 255.0f, 1e-3f);
        layer->Unapply();
    }
}

TEST(MaterialTest, ALayerWhoseTextureIsNotLoadedTouchesNothing)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    // Texturing is switched on beforehand so that a stray disable in Unapply would show as well as
    // a stray unbind.
    glEnable(GL_TEXTURE_2D);

    RefPtr<TextureMaterial> layer = new TextureMaterial(new BitmapTextureData());
    layer->Apply();
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), bound);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Unapply has to skip under the same condition as Apply, or it would undo state that the layer
    // never set.
    layer->Unapply();
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), bound);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // A layer with no texture object at all has to accept both calls too.
    RefPtr<TextureMaterial> empty = new TextureMaterial();
    empty->Apply();
    empty->Unapply();
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)), bound);
    glDeleteTextures(1, &bound);
}

TEST(AppearanceTest, AppliesMaterialThenLayersByKeyAndUndoesTheLayersBeforeTheMaterial)
{
    // Declared before the appearance, since the fakes write into it and it must outlive them.
    std::vector<std::string> log;
    RefPtr<Appearance> appearance = new Appearance();
    appearance->material = new RecordingMaterial("M", log);
    // Key 14 is inserted before key 3 to show that the key decides the order, not the insertion.
    // The null entry at 7 must be skipped.
    appearance->textureMaterials[14] = new RecordingLayer("14", log);
    appearance->textureMaterials[3] = new RecordingLayer("3", log);
    appearance->textureMaterials[7] = nullptr;
    appearance->thirdLayer = new RecordingLayer("third", log);

    appearance->Apply();
    appearance->Unapply();
    // Undoing is not a plain reversal: the third layer goes first, but the keyed layers are undone
    // in rising order again, 3 then 14, and the material comes last.
    const std::vector<std::string> expected = {"apply M",   "apply 3",   "apply 14",   "apply third",
                                               "unapply third", "unapply 3", "unapply 14", "unapply M"};
    EXPECT_EQ(log, expected);

    log.clear();
    RefPtr<Appearance> empty = new Appearance();
    empty->Apply();
    empty->Unapply();
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace Ostrel
