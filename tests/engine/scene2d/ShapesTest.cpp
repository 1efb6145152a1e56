#include <epoxy/gl.h>

#include "core/Engine.h"
#include "render/Renderer.h"
#include "render/TextureMaterial.h"
#include "scene2d/Circle2D.h"
#include "scene2d/Line2D.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "scene2d/VertexMemoryBuffer.h"
#include "support/DrawingFakes.h"
#include "support/GlTestScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Ostrel::Graphics2D {
namespace {

using testsupport::GlTestScreen;
using testsupport::NearColour;
using testsupport::SolidAppearance;

// Draws one frame of the shapes over black and keeps it for FramePixel.
void DrawFrame(GlTestScreen& screen, const std::vector<IComponent2D*>& shapes)
{
    RefPtr<Scene2D> scene = new Scene2D();
    for (IComponent2D* shape : shapes)
        scene->Add(shape);
    screen.Renderer().Clear();
    screen.Renderer().Queue2D(scene.Get());
    screen.Renderer().EndFrame();
}

Colour PixelAt(const GlTestScreen& screen, f32 x, f32 y)
{
    i32 px = 0, py = 0;
    screen.WorldToPixel(x, y, px, py);
    return screen.FramePixel(px, py);
}

void ExpectQuad(const QuadVertices& quad, const f32 (&positions)[12], const f32 (&coords)[8])
{
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(quad.positions[i], positions[i]) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(quad.texCoords[i], coords[i]) << i;
}

TEST(Rectangle2DTest, QuadVerticesAndTextureCoordinates)
{
    RefPtr<Rectangle2D> rectangle = new Rectangle2D();
    EXPECT_EQ(rectangle->GetPrimitiveKind(), 7u);
    EXPECT_FALSE(rectangle->SizeChanged());
    rectangle->SetCorner(1, 2);
    rectangle->SetSize(3, 4);
    EXPECT_TRUE(rectangle->SizeChanged());

    QuadVertices quad{};
    rectangle->FillQuad(quad);
    const f32 positions[12] = {1, 6, 0, 4, 6, 0, 1, 2, 0, 4, 2, 0};
    ExpectQuad(quad, positions, {0, 0, 1, 0, 0, 1, 1, 1});

    rectangle->SetTextureRect(0.25f, 0.5f, 0.75f, 1.0f);
    rectangle->FillQuad(quad);
    ExpectQuad(quad, positions, {0.25f, 0.0f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.5f});

    // A drawn part from a quarter to a half across and from a quarter to three quarters down: the
    // picture's matching part, the quad's size unchanged.
    rectangle->SetDrawnPart({0.25f, 0.25f, 0.5f, 0.75f});
    rectangle->FillQuad(quad);
    ExpectQuad(quad, {1.75f, 5, 0, 2.5f, 5, 0, 1.75f, 3, 0, 2.5f, 3, 0},
               {0.375f, 0.125f, 0.5f, 0.125f, 0.375f, 0.375f, 0.5f, 0.375f});
    EXPECT_EQ(rectangle->Width(), 3.0f);
    EXPECT_EQ(rectangle->Height(), 4.0f);
}

TEST(Rectangle2DTest, AnEmptyRectangleDrawsNothingAndRaisesNoError)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    RefPtr<Rectangle2D> flat = new Rectangle2D();
    flat->SetSize(0.5f, 0.0f);
    flat->SetAppearance(SolidAppearance({255, 255, 255, 255}));
    DrawFrame(screen, {flat.Get()});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.2f, 0.0f), {0, 0, 0, 255}));
}

TEST(Rectangle2DTest, AppliesItsAppearanceOrOnlyItsMaterialAsTheSceneSays)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    std::vector<std::string> log;
    RefPtr<Appearance> appearance = new Appearance();
    appearance->material = new testsupport::RecordingMaterial("material", log);
    appearance->textureMaterials[14] = new testsupport::RecordingLayer("layer", log);
    RefPtr<Rectangle2D> rectangle = new Rectangle2D();
    rectangle->SetAppearance(appearance);

    rectangle->Render(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"apply material", "apply layer", "unapply layer", "unapply material"}));
    log.clear();
    rectangle->Render(0, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"apply material", "unapply material"}));
    log.clear();
    rectangle->Render(0, 0);
    rectangle->SetVisible(false);
    rectangle->Render(1, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(screen.Renderer().currentAppearance);
}

TEST(Line2DTest, SegmentsStripsAndUnknownModes)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    RefPtr<Line2D> line = new Line2D();
    EXPECT_EQ(line->GetPrimitiveKind(), 2u);
    line->Points() = {{-0.5f, -0.25f, 0}, {0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}};
    line->SetLineWidth(5.0f);
    line->SetAppearance(SolidAppearance({255, 255, 255, 255}));

    // Separate segments: the odd last point draws nothing.
    DrawFrame(screen, {line.Get()});
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.0f, -0.25f), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.5f, 0.0f), {0, 0, 0, 255}));

    line->SetMode(Line2D::Strip);
    DrawFrame(screen, {line.Get()});
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.0f, -0.25f), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.5f, 0.0f), {255, 255, 255, 255}));

    line->SetMode(2);
    DrawFrame(screen, {line.Get()});
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.0f, -0.25f), {0, 0, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Circle2DTest, TheFanIsBuiltOncePerChange)
{
    RefPtr<Circle2D> circle = new Circle2D();
    EXPECT_EQ(circle->GetPrimitiveKind(), 3u);
    EXPECT_FALSE(circle->NeedsRebuild());
    circle->SetRadius(10);
    circle->SetCorner(0, 0);
    circle->MarkForRebuild();
    circle->RebuildIfNeeded();
    EXPECT_FALSE(circle->NeedsRebuild());

    const std::vector<Vertex3>& points = circle->Points();
    ASSERT_EQ(points.size(), 42u);
    EXPECT_EQ(points[0].x, 10.0f);
    EXPECT_EQ(points[0].y, 10.0f);
    EXPECT_NEAR(points[1].x, 20.0f, 1e-4f);
    EXPECT_NEAR(points[1].y, 10.0f, 1e-4f);
    EXPECT_NEAR(points[41].x, 20.0f, 1e-4f);
    EXPECT_NEAR(points[41].y, 10.0f, 1e-3f);
    EXPECT_NEAR(points[11].x, 10.0f, 1e-4f); // a quarter turn: straight below the centre
    EXPECT_NEAR(points[11].y, 20.0f, 1e-4f);

    circle->SetRadius(5);
    circle->RebuildIfNeeded();
    ASSERT_EQ(circle->Points().size(), 42u);
    EXPECT_NEAR(circle->Points()[1].x, 10.0f, 1e-4f);
    EXPECT_EQ(circle->Points()[0].y, 5.0f);
}

TEST(Circle2DTest, DrawsAFilledDisc)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    RefPtr<Circle2D> circle = new Circle2D();
    circle->SetCorner(-0.2f, -0.2f);
    circle->SetRadius(0.2f);
    circle->SetAppearance(SolidAppearance({0, 255, 0, 255}));
    DrawFrame(screen, {circle.Get()});
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.0f, 0.0f), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.15f, 0.0f), {0, 255, 0, 255}));
    // Outside the disc, though inside its bounding square.
    EXPECT_TRUE(NearColour(PixelAt(screen, 0.17f, 0.17f), {0, 0, 0, 255}));
}

TEST(VertexMemoryBufferTest, ArraysCountersAndReset)
{
    VertexPositionColorTexture_MemoryBuffer buffer(0, 4, IVertex_MemoryBuffer::NoRawBlock);
    EXPECT_FALSE(buffer.HasArrays());
    EXPECT_EQ(buffer.VertexCount(), 0u);

    buffer.Reset(8, 4, IVertex_MemoryBuffer::NoRawBlock);
    EXPECT_TRUE(buffer.HasArrays());
    EXPECT_EQ(buffer.Capacity(), 8u);
    EXPECT_EQ(buffer.PositionsWritten(), 0u);
    EXPECT_EQ(buffer.RawBlockSize(), 0u);

    buffer.WritePosition(0, 1, 2, 3);
    buffer.WritePosition(1, 4, 5, 6);
    buffer.WriteTexCoord(0, 0.5f, 0.25f);
    buffer.WriteColour(0, 7, 8, 9);
    EXPECT_EQ(buffer.VertexCount(), 2u);
    EXPECT_EQ(buffer.Positions()[3], 4.0f);
    EXPECT_EQ(buffer.TexCoords()[1], 0.25f);
    EXPECT_EQ(buffer.Colours()[2], 9);
    // Past the capacity nothing is written or counted.
    buffer.WritePosition(8, 0, 0, 0);
    EXPECT_EQ(buffer.PositionsWritten(), 2u);

    EXPECT_EQ(buffer.ResetCounters(), 0u);
    EXPECT_EQ(buffer.TexCoordsWritten(), 0u);

    // The raw block: capacity x the unit's low byte, twice that in the double mode.
    buffer.Reset(8, 0x104, IVertex_MemoryBuffer::RawBlock);
    EXPECT_EQ(buffer.UnitByte(), 4);
    EXPECT_EQ(buffer.RawBlockSize(), 32u);
    buffer.Reset(8, 4, IVertex_MemoryBuffer::DoubleRawBlock);
    EXPECT_EQ(buffer.RawBlockSize(), 64u);
    EXPECT_EQ(buffer.VertexCount(), 0u);
}

} // namespace
} // namespace Ostrel::Graphics2D
