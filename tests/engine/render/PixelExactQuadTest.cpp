/*
 * Checks how a picture quad sets GL filtering and blending from its size in pixels and its alpha,
 * and how transparent margins are left out of the drawing. The fixture puts small TGA pictures
 * into a memory file system, points the asset loader singleton at it and brings up a GL screen.
 * Most tests apply a material and a texture layer, hold a PixelExactQuad for the time a draw would
 * take and read the outcome back from GL state. The last one sends a quad through the renderer and
 * reads a pixel of the frame.
 */
#include <epoxy/gl.h>

#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"
#include "render/PixelExactQuad.h"
#include "render/TextureMaterial.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "support/GlTestScreen.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace Ostrel {
namespace {

// Asks about the texture bound at the moment, so a layer has to be applied before the call.
GLint MinFilter()
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    return value;
}

class PixelExactQuadTest : public ::testing::Test {
protected:
    PixelExactQuadTest()
    {
        std::vector<Colour> translucent(16, {10, 20, 30, 255});
        // A single clear texel, column 1 of row 1, is enough to make the whole picture count as
        // not opaque.
        translucent[5].a = 0;
        files.AddFile("pic/opaque.tga", testsupport::MakeTga(4, 4, std::vector<Colour>(16, {10, 20, 30, 255})));
        files.AddFile("pic/translucent.tga", testsupport::MakeTga(4, 4, translucent));
        // 8 x 4, red in columns 2 to 4 of the top two rows, the rest fully transparent.
        std::vector<Colour> margins(32, {0, 0, 0, 0});
        // Row 0 fills indices 2 to 4 and row 1 fills 10 to 12, from y * 8 + x.
        for (u32 y = 0; y < 2; ++y)
            for (u32 x = 2; x < 5; ++x)
                margins[y * 8 + x] = {255, 0, 0, 255};
        files.AddFile("pic/margins.tga", testsupport::MakeTga(8, 4, margins));
        loader.SetFileSystem(&files);
        loader.SetEnabled(true);
    }
    // The destructor body runs before the members are destroyed, so the loader goes while the file
    // system it was given and the GL screen still exist.
    ~PixelExactQuadTest() override { AssetLoader::DeleteInstance(); }

    // The layer over the picture applied, with a white alpha-blending material.
    RefPtr<TextureMaterial> Applied(const char* file)
    {
        RefPtr<TextureMaterial> layer = new TextureMaterial(loader.Load<BitmapTextureData>(file));
        layer->envMode = 1;
        material->blend = 1;
        material->background = {255, 255, 255, 255};
        material->Apply();
        layer->Apply();
        return layer;
    }

    // Declared first, so the GL context is there before the other members are built and outlives
    // them all.
    std::unique_ptr<testsupport::GlTestScreen> screen = std::make_unique<testsupport::GlTestScreen>();
    testsupport::MemoryFilesystem files;
    AssetLoader& loader = *AssetLoader::Instance();
    RefPtr<Material> material = new Material();
};

TEST_F(PixelExactQuadTest, TexturesKnowTheirSizeAndWhetherAnyTexelLetsLightThrough)
{
    ASSERT_TRUE(screen->Ready());
    RefPtr<BitmapTextureData> opaque = loader.Load<BitmapTextureData>("pic/opaque.tga");
    RefPtr<BitmapTextureData> translucent = loader.Load<BitmapTextureData>("pic/translucent.tga");
    ASSERT_TRUE(opaque && opaque->IsLoaded() && translucent && translucent->IsLoaded());
    EXPECT_EQ(opaque->Width(), 4u);
    EXPECT_EQ(opaque->Height(), 4u);
    EXPECT_TRUE(opaque->Opaque());
    EXPECT_FALSE(translucent->Opaque());
}

TEST_F(PixelExactQuadTest, NearestOnlyForTexelsOneToOneAndBlendingOffOnlyForOpaqueTexelsAtFullAlpha)
{
    ASSERT_TRUE(screen->Ready());
    // The picture is 4 x 4 in each case; only the size in pixels, the alpha and the file vary.
    struct Case {
        const char* file;
        f32 pixelWidth;
        f32 pixelHeight;
        u8 alpha;
        bool nearest;
        bool blendingOff;
    };
    const Case cases[] = {
        {"pic/opaque.tga", 4.0f, 4.0f, 255, true, true},
        {"pic/opaque.tga", 4.004f, -4.0f, 255, true, true}, // rounding, and a mirrored quad
        {"pic/opaque.tga", 5.0f, 4.0f, 255, false, true},   // stretched: filtered as the layer says
        {"pic/opaque.tga", 4.0f, 4.0f, 128, true, false},   // faded by the material colour
        {"pic/translucent.tga", 4.0f, 4.0f, 255, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.pixelWidth << " x " << c.pixelHeight);
        RefPtr<TextureMaterial> layer = Applied(c.file);
        // Applied() sets the alpha to 255, so the case's own value has to go in after it; the quad
        // gets it through the material pointer.
        material->background.a = c.alpha;
        // The optional lets the test end the quad's life at a chosen moment, while the layer is
        // still applied.
        std::optional<PixelExactQuad> quad;
        quad.emplace(*layer, material.Get(), c.pixelWidth, c.pixelHeight, 4.0f, 4.0f);
        EXPECT_EQ(quad->SamplesNearest(), c.nearest);
        EXPECT_EQ(MinFilter(), c.nearest ? GL_NEAREST : GL_LINEAR);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blendingOff ? GL_FALSE : GL_TRUE);
        // Blending is switched off for the quad's lifetime only: its destructor has to turn it on
        // again for whatever is drawn next.
        quad.reset();
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE) << "blending back on";
        layer->Unapply();
    }
}

// Unlike blending, the filter outlives the quad object, so each quad must set the filter it needs
// and cannot count on the layer's.
TEST_F(PixelExactQuadTest, ARunOfQuadsKeepsTheFilterAndTheNextApplyRestoresTheLayersOwn)
{
    ASSERT_TRUE(screen->Ready());
    RefPtr<TextureMaterial> layer = Applied("pic/opaque.tga");
    { PixelExactQuad exact(*layer, material.Get(), 4.0f, 4.0f, 4.0f, 4.0f); }
    EXPECT_EQ(MinFilter(), GL_NEAREST) << "kept for the next quad alike";
    { PixelExactQuad scaled(*layer, material.Get(), 8.0f, 8.0f, 4.0f, 4.0f); }
    // 8 pixels for 4 texels is no longer one to one, so this quad has to undo the nearest filter
    // left by the one before.
    EXPECT_EQ(MinFilter(), GL_LINEAR);
    { PixelExactQuad exact(*layer, material.Get(), 4.0f, 4.0f, 4.0f, 4.0f); }
    layer->Apply();
    EXPECT_EQ(MinFilter(), GL_LINEAR) << "applied again, the layer's own filters";
    layer->Unapply();
}

TEST_F(PixelExactQuadTest, AQuadLeavesOutTheTransparentMarginsOfItsPictureAndDrawsTheSamePixels)
{
    ASSERT_TRUE(screen->Ready());
    RefPtr<BitmapTextureData> texture = loader.Load<BitmapTextureData>("pic/margins.tga");
    ASSERT_TRUE(texture && texture->Coverage());
    // The box is half open: x1 is 5 for a last red column of 4. That is why the query from column
    // 5 on comes back empty.
    const TexelCoverage::Box box = texture->Coverage()->CoveredBox({0, 0, 8, 4});
    EXPECT_EQ(box.x0, 2);
    EXPECT_EQ(box.x1, 5);
    EXPECT_EQ(box.y0, 0) << "rows counted from the picture's top";
    EXPECT_EQ(box.y1, 2);
    EXPECT_TRUE(texture->Coverage()->CoveredBox({5, 0, 8, 4}).Empty());
    // A picture without transparent texels has no coverage at all, so callers must be ready for
    // null.
    EXPECT_EQ(loader.Load<BitmapTextureData>("pic/opaque.tga")->Coverage(), nullptr);

    RefPtr<Appearance> appearance = new Appearance();
    material->blend = 1;
    material->background = {255, 255, 255, 255};
    appearance->material = material;
    RefPtr<TextureMaterial> layer = new TextureMaterial(texture);
    layer->envMode = 1;
    appearance->textureMaterials[texture->LayerKey()] = layer;
    RefPtr<Graphics2D::Rectangle2D> quad = new Graphics2D::Rectangle2D();
    quad->SetAppearance(appearance);
    quad->SetSize(0.8f, 0.4f);
    RefPtr<Graphics2D::Scene2D> scene = new Graphics2D::Scene2D();
    scene->Add(quad.Get());
    screen->Renderer().Clear();
    screen->Renderer().Queue2D(scene.Get());
    screen->Renderer().EndFrame();

    // Columns 1 to 5 and rows 0 to 2: the shown texels and one to spare on each side.
    const Graphics2D::Rectangle2D::DrawnPart part = quad->GetDrawnPart();
    // The covered box widened by one texel: left (2 - 1) / 8, right (5 + 1) / 8, bottom (2 + 1) /
    // 4. There is no row above row 0, so the top stays at 0.
    EXPECT_FLOAT_EQ(part.left, 1.0f / 8.0f);
    EXPECT_FLOAT_EQ(part.right, 6.0f / 8.0f);
    EXPECT_FLOAT_EQ(part.top, 0.0f);
    EXPECT_FLOAT_EQ(part.bottom, 3.0f / 4.0f);
    i32 px = 0;
    i32 py = 0;
    // Each texel is 0.1 wide and high here, so this point lies in column 3, on the edge of row 1,
    // well inside the red part. Had the picture been squeezed into the smaller quad, the texels
    // would have moved.
    screen->WorldToPixel(0.35f, 0.1f, px, py);
    const Colour red = screen->FramePixel(px, py);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 30);
}

} // namespace
} // namespace Ostrel
