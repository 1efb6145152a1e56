/*
 * Exercises the renderer from its aspect ratio to full screen changes. Tests of plain state build
 * a RendererWin with a null first argument; the drawing tests take the renderer of a GlTestScreen,
 * clear it, queue scenes or nodes, end the frame and read pixels back at world positions. What
 * they hang on the renderer or the engine, such as a camera, a hook, a game or the message box
 * step, points at local objects, so it is taken off again before the test ends.
 */
#include <epoxy/gl.h>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/IGame.h"
#include "core/Node.h"
#include "core/ScreenAspect.h"
#include "platform/DisplayMode.h"
#include "render/BitmapTextureData.h"
#include "render/Matrix4.h"
#include "render/RendererWin.h"
#include "render/TextureMaterial.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "support/DrawingFakes.h"
#include "support/GlTestScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Ostrel {
namespace {

using Graphics2D::Rectangle2D;
using Graphics2D::Scene2D;
using testsupport::GlTestScreen;
using testsupport::NearColour;
using testsupport::SolidAppearance;

// The position is the corner with the smallest x and y, which is the top left on screen because
// world y grows downwards. At (-0.5, -0.4) with size 0.4 x 0.4 the rectangle covers x from -0.5 to
// -0.1 and y from -0.4 to 0.
RefPtr<Rectangle2D> MakeRectangle(f32 x, f32 y, f32 width, f32 height, RefPtr<Appearance> appearance)
{
    RefPtr<Rectangle2D> rectangle = new Rectangle2D();
    rectangle->SetPosition(x, y);
    rectangle->SetSize(width, height);
    rectangle->SetAppearance(std::move(appearance));
    return rectangle;
}

// A 2 x 2 texture: red, green on the top row; blue, yellow below.
RefPtr<BitmapTextureData> QuadrantTexture()
{
    const std::vector<u8> image = testsupport::MakeTga(
        2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}});
    RefPtr<BitmapTextureData> texture = new BitmapTextureData();
    // Marked as loaded only when decoding succeeded, so a caller can tell a failure from
    // IsLoaded().
    if (texture->Load(image.data(), static_cast<u32>(image.size()), nullptr))
        texture->SetLoaded(true);
    return texture;
}

// The material is white so that the texel colours reach the screen unchanged. The layer is filed
// under the texture's own key.
RefPtr<Appearance> TexturedAppearance(const RefPtr<BitmapTextureData>& texture)
{
    RefPtr<Appearance> appearance = SolidAppearance({255, 255, 255, 255});
    RefPtr<TextureMaterial> layer = new TextureMaterial(texture);
    layer->magFilter = 0;
    layer->minFilter = 0;
    appearance->textureMaterials[texture->LayerKey()] = layer;
    return appearance;
}

// Gives the finished frame's colour, so it belongs after EndFrame().
Colour FramePixelAt(const GlTestScreen& screen, f32 worldX, f32 worldY)
{
    i32 x = 0, y = 0;
    screen.WorldToPixel(worldX, worldY, x, y);
    return screen.FramePixel(x, y);
}

TEST(RendererTest, AspectIsWidthOverHeight)
{
    RendererWin wide(nullptr, 1024, 600, false);
    // 1024 / 600 has to be divided as floating point; whole numbers would give 1.
    EXPECT_FLOAT_EQ(wide.GetAspect(), 1.7066667f);
    EXPECT_EQ(wide.GetWidth(), 1024.0f);
    EXPECT_EQ(wide.GetHeight(), 600.0f);
    RendererWin standard(nullptr, 1024, 768, false);
    EXPECT_FLOAT_EQ(standard.GetAspect(), 1.3333334f);
}

// The aspect is global state that cameras read. The inner block ends the renderer's life, after
// which the default has to be back and not the size of a renderer that is gone.
TEST(RendererTest, InstallsItsAspectForCamerasWhileItExists)
{
    {
        RendererWin renderer(nullptr, 1024, 600, false);
        EXPECT_FLOAT_EQ(CurrentScreenAspect(), 1.7066667f);
    }
    EXPECT_FLOAT_EQ(CurrentScreenAspect(), kDefaultScreenAspect);
}

// With no camera for the 2D pass, EndFrame() must neither fail nor drop the scene: it is still in
// the list afterwards, whereas a drawn list is emptied.
TEST(RendererTest, WithoutA2DCameraTheQueueIsKeptAndTheFrameStillSwaps)
{
    RendererWin renderer(nullptr, 64, 48, false);
    RefPtr<Scene2D> scene = new Scene2D();
    renderer.Queue2D(scene.Get());
    renderer.EndFrame();
    EXPECT_EQ(renderer.list2D.size(), 1u);
}

TEST(RendererTest, DrawsQueuedScenesOverTheClearColour)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    Renderer& renderer = screen.Renderer();
    RefPtr<BitmapTextureData> texture = QuadrantTexture();
    ASSERT_TRUE(texture->IsLoaded());

    RefPtr<Scene2D> scene = new Scene2D();
    // The temporary reference dies at the end of the statement, so from here on the scene is what
    // keeps the rectangle alive.
    scene->Add(MakeRectangle(-0.5f, -0.4f, 0.4f, 0.4f, SolidAppearance({255, 0, 0, 255})).Get());
    scene->Add(MakeRectangle(0.1f, -0.4f, 0.4f, 0.4f, TexturedAppearance(texture)).Get());

    // The stored alpha is ignored: the screen is cleared opaque.
    renderer.clearColor[0] = 10;
    renderer.clearColor[1] = 20;
    renderer.clearColor[2] = 30;
    renderer.clearColor[3] = 0;
    renderer.Clear();
    renderer.Queue2D(scene.Get());
    renderer.EndFrame();

    // Drawing uses the queue up, so a scene has to be queued again for each frame it should appear
    // in.
    EXPECT_TRUE(renderer.list2D.empty());
    EXPECT_EQ(screen.FramesSwapped(), 1u);
    EXPECT_TRUE(NearColour(FramePixelAt(screen, -0.3f, -0.2f), {255, 0, 0, 255}));
    // This point lies below both rectangles, so only the clear colour can show there.
    EXPECT_TRUE(NearColour(FramePixelAt(screen, 0.0f, 0.3f), {10, 20, 30, 255}));
    // The picture's top row is at the top of the quad on screen.
    EXPECT_TRUE(NearColour(FramePixelAt(screen, 0.2f, -0.3f), {255, 0, 0, 255}));
    // The textured quad spans x 0.1 to 0.5 and y -0.4 to 0, so its quarters meet at (0.3, -0.2)
    // and each of the four points sits in the middle of one.
    EXPECT_TRUE(NearColour(FramePixelAt(screen, 0.4f, -0.3f), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColour(FramePixelAt(screen, 0.2f, -0.1f), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColour(FramePixelAt(screen, 0.4f, -0.1f), {255, 255, 0, 255}));
}

// The queue keeps duplicates. Half transparent white makes the number of passes visible, where an
// opaque colour would look the same after one or two.
TEST(RendererTest, ASceneQueuedTwiceIsDrawnTwice)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    Renderer& renderer = screen.Renderer();
    RefPtr<Scene2D> scene = new Scene2D();
    scene->Add(MakeRectangle(-0.5f, -0.4f, 1.0f, 0.8f, SolidAppearance({255, 255, 255, 128}, true)).Get());

    renderer.Clear();
    renderer.Queue2D(scene.Get());
    renderer.EndFrame();
    const Colour once = FramePixelAt(screen, 0.0f, 0.0f);

    renderer.Clear();
    renderer.Queue2D(scene.Get());
    renderer.Queue2D(scene.Get());
    renderer.EndFrame();
    const Colour twice = FramePixelAt(screen, 0.0f, 0.0f);

    // White at alpha 128 over black gives 128. The second pass adds 128 / 255 of the remaining
    // 127, about 64, which makes 191 or 192.
    EXPECT_NEAR(once.r, 128, 2);
    // Half of the remaining distance to white again.
    EXPECT_NEAR(twice.r, 191, 3);
}

// The step queues its scene from within EndFrame(), so it has to run before the 2D list is drawn
// or the box would miss this frame. Being queued after the game's scene puts it on top.
TEST(RendererTest, TheMessageBoxStepRunsFirstAndItsSceneIsDrawnOnTop)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    Renderer& renderer = screen.Renderer();
    RefPtr<Scene2D> game = new Scene2D();
    game->Add(MakeRectangle(-0.5f, -0.4f, 1.0f, 0.8f, SolidAppearance({255, 0, 0, 255})).Get());
    RefPtr<Scene2D> box = new Scene2D();
    box->Add(MakeRectangle(-0.1f, -0.1f, 0.2f, 0.2f, SolidAppearance({0, 0, 255, 255})).Get());
    int steps = 0;
    // The lambda refers to locals of this test, while the step itself is set through a static
    // function and is not tied to this renderer.
    Renderer::SetMessageBoxStep([&] {
        ++steps;
        renderer.Queue2D(box.Get());
    });

    renderer.Clear();
    renderer.Queue2D(game.Get());
    renderer.EndFrame();
    // Without this, a later frame would call a lambda whose captured locals no longer exist.
    Renderer::SetMessageBoxStep({});

    EXPECT_EQ(steps, 1);
    // The centre is covered by both scenes and shows the box; the second point is outside the box
    // and shows the game.
    EXPECT_TRUE(NearColour(FramePixelAt(screen, 0.0f, 0.0f), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColour(FramePixelAt(screen, -0.3f, 0.0f), {255, 0, 0, 255}));
}

// A node that records the model-view matrix it is drawn with.
class RecordingNode : public Node {
    OSTREL_OBJECT_TYPE(RecordingNode, Node)

    void Render() override
    {
        // Reads whatever matrix GL holds at this moment, so the renderer has to load the node's
        // matrix before it calls Render().
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
        ++renders;
    }
    Matrix16 modelView{};
    int renders = 0;
};

// The view is written by hand and both update methods are empty, so no update call can replace it
// with a computed one and the expected matrix stays known.
class FixedCamera : public Camera {
    OSTREL_OBJECT_TYPE(FixedCamera, Camera)

    FixedCamera() : Camera("fixed")
    {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, which gives the identity.
        for (int i = 0; i < 16; ++i)
            view_[i] = i % 5 == 0 ? 1.0f : 0.0f;
        view_[12] = 5.0f; // the view moves everything 5 along x
    }
    void UpdateView() override {}
    void UpdateProjection() override {}
};

// Keeps the number of nodes handed over in the latest call; 0 means the hook was not called or got
// an empty list.
struct CountingHook : IPreRender3D {
    void OnPreRender3D(std::vector<Node*>& nodes) override { seen = nodes.size(); }
    std::size_t seen = 0;
};

// The hook has to see the node before the list is emptied, and the node has to be drawn with its
// world transform combined with the camera's view.
TEST(RendererTest, The3DPassDrawsQueuedNodesWithTheCameraViewAndEmptiesTheList)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    Renderer& renderer = screen.Renderer();
    RefPtr<FixedCamera> camera = new FixedCamera();
    RefPtr<RecordingNode> node = new RecordingNode();
    node->World().position[0] = 2.0f;
    node->World().position[1] = 3.0f;
    CountingHook hook;
    renderer.camera3D = camera.Get();
    renderer.preRender3D = &hook;

    renderer.Queue3D(node.Get());
    renderer.EndFrame();

    EXPECT_EQ(hook.seen, 1u);
    EXPECT_EQ(node->renders, 1);
    EXPECT_TRUE(renderer.list3D.empty());
    const NodeTransform& world = node->World();
    const Matrix16 transform = Matrix4::FromPositionScaleRotation(world.position, world.scale, world.rotation);
    // The world matrix is transposed to match GL's element order, then multiplied with the view.
    // Elements 12 and 13 hold the translation: 2 + 5 = 7 along x and 3 + 0 = 3 along y.
    const Matrix16 expected = Matrix4::Multiply(Matrix4::Transpose(transform.data()).data(), camera->ViewMatrix());
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(node->modelView[i], expected[i]) << "element " << i;
    EXPECT_FLOAT_EQ(node->modelView[12], 7.0f);
    EXPECT_FLOAT_EQ(node->modelView[13], 3.0f);

    // A second frame with nothing queued must not draw the node again.
    renderer.EndFrame();
    EXPECT_EQ(node->renders, 1);
    // The renderer belongs to the screen, which was declared first and so outlives the camera and
    // the hook.
    renderer.camera3D = nullptr;
    renderer.preRender3D = nullptr;
}

// Records the events the renderer sends.
class EventGame : public IGame {
public:
    void OnEvent(const Event& event) override { events.push_back(event.type); }
    std::vector<u32> events;
};

// One call has to bring four things into line: the stored size, the GL viewport, the window itself
// and the game, which gets exactly one event.
TEST(RendererTest, SetResolutionStoresTheSizeAndTellsTheGame)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    EventGame game;
    // The engine is global and the game is a local, so the pointer is set just around the call.
    Engine::Instance().game = &game;
    screen.Renderer().SetResolution(160, 120, 0);
    Engine::Instance().game = nullptr;

    EXPECT_TRUE(screen.MessageBoxes().empty());
    EXPECT_EQ(screen.Renderer().GetWidth(), 160.0f);
    EXPECT_EQ(screen.Renderer().GetHeight(), 120.0f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 160);
    EXPECT_EQ(viewport[3], 120);
    int width = 0, height = 0;
    SDL_GetWindowSize(screen.Renderer().WindowHandle(), &width, &height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(game.events, std::vector<u32>{Event::Resized});
}

// A failed change is not rolled back: the user gets one message, and the width asked for stays in
// force.
TEST(RendererTest, AFailedDisplayChangeIsReportedAndTheNewSizeKept)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    // Without a saved desktop mode the display cannot be changed.
    ResetDisplayModeState();
    screen.Renderer().SetResolution(100, 80, 1);
    ASSERT_EQ(screen.MessageBoxes().size(), 1u);
    EXPECT_EQ(screen.MessageBoxes()[0], "Display Error: Could no change display's resolution");
    EXPECT_EQ(screen.Renderer().GetWidth(), 100.0f);
}

// Goes to full screen and back twice, since the second round also shows that the first one left
// nothing behind that blocks another change.
TEST(RendererTest, FullScreenThenWindowedRoundTripUnderX)
{
    if (!GlTestScreen::HasXDisplay())
        GTEST_SKIP() << "needs an X display";
    GlTestScreen screen(320, 240, true);
    // Mode changes are tested against a real X server, so another video driver would make the
    // result meaningless.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    ASSERT_TRUE(screen.Ready());
    SDL_Window* window = screen.Renderer().WindowHandle();
    i32 desktopWidth = 0, desktopHeight = 0;
    ASSERT_TRUE(DesktopSize(desktopWidth, desktopHeight));

    // The desktop's own size, then the wide game size, which the display serves with its
    // closest mode.
    const std::pair<i32, i32> fullScreenSizes[] = {{desktopWidth, desktopHeight}, {1024, 600}};
    for (const auto& [fullWidth, fullHeight] : fullScreenSizes) {
        screen.Renderer().SetResolution(fullWidth, fullHeight, 1);
        EXPECT_TRUE(screen.MessageBoxes().empty()) << fullWidth << "x" << fullHeight;
        EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
        EXPECT_TRUE(ChangedModeInForce());

        // Going back must drop the window flag and also give the display its former mode, as the
        // next size starts from there.
        screen.Renderer().SetResolution(640, 480, 0);
        EXPECT_TRUE(screen.MessageBoxes().empty());
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
        EXPECT_FALSE(ChangedModeInForce());
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
    }
}

} // namespace
} // namespace Ostrel
