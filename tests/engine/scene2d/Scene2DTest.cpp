/*
 * Checks how a 2D scene owns its components and how the renderer draws queued scenes. Components
 * are reference-counted: a scene holds one reference to each and gives it up on removal or on its
 * own destruction. Moving and turning a component must carry its world volume along. A probe
 * component writes its draw calls to a log, so order and flags can be compared as text, and the
 * last test reads pixels from a real frame instead.
 */
#include "core/Engine.h"
#include "render/Renderer.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "support/DrawingFakes.h"
#include "support/GlTestScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Ostrel::Graphics2D {
namespace {

using testsupport::GlTestScreen;
using testsupport::NearColour;

// A component that records how it is drawn and when it is deleted.
class ProbeComponent : public IComponent2D {
    OSTREL_OBJECT_TYPE(ProbeComponent, IComponent2D)

    explicit ProbeComponent(std::vector<std::string>* log = nullptr, bool* deleted = nullptr)
        : log_(log), deleted_(deleted)
    {
    }
    // The flag belongs to the test and must outlive the component. It is the way to see the
    // deletion, since the component itself can no longer be asked.
    ~ProbeComponent() override
    {
        if (deleted_)
            *deleted_ = true;
    }
    // Leaves one line such as "render 7 10 current": the id, the two flags as digits, and the last
    // word only if the renderer has a current appearance at that moment. Without a log the call
    // does nothing.
    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override
    {
        if (!log_)
            return;
        const Renderer* renderer = Engine::Instance().renderer;
        const bool sceneAppearanceCurrent = renderer && renderer->currentAppearance;
        log_->push_back("render " + std::to_string(GetId()) + " " + std::to_string(useOwnAppearance) +
                        std::to_string(useOwnMaterial) + (sceneAppearanceCurrent ? " current" : ""));
    }

private:
    // Both pointers are borrowed from the test, and either may be null.
    std::vector<std::string>* log_;
    bool* deleted_;
};

TEST(Scene2DTest, ComponentsGetConsecutiveIdsAndSetIdAnswersItself)
{
    RefPtr<ProbeComponent> first = new ProbeComponent();
    RefPtr<ProbeComponent> second = new ProbeComponent();
    EXPECT_EQ(second->GetId(), first->GetId() + 1);
    EXPECT_EQ(first->SetId(5), first.Get());
    EXPECT_EQ(first->GetId(), 5u);
    // Setting 0 is answered with null, yet the id is stored all the same.
    EXPECT_EQ(first->SetId(0), nullptr);
    EXPECT_EQ(first->GetId(), 0u);
    RefPtr<ProbeComponent> third = new ProbeComponent();
    // Ids come from a running count that SetId does not disturb: the new id follows the second
    // component's, although the first was renumbered in between.
    EXPECT_EQ(third->GetId(), second->GetId() + 1);
    EXPECT_TRUE(third->IsKindOf<ICompoundObject>());
    EXPECT_TRUE(RefPtr<Rectangle2D>(new Rectangle2D())->IsKindOf<IShape2D>());
}

TEST(Scene2DTest, AddHoldsOneReferenceAndRemoveReleasesIt)
{
    RefPtr<Scene2D> scene = new Scene2D();
    bool deleted = false;
    // The raw pointer holds no reference, so the count of 1 below is the scene's alone and the
    // second Add took none.
    auto* component = new ProbeComponent(nullptr, &deleted);
    scene->Add(component);
    scene->Add(component);
    scene->Add(nullptr);
    EXPECT_EQ(scene->Components().size(), 1u);
    EXPECT_EQ(component->RefCount(), 1);

    RefPtr<ProbeComponent> absent = new ProbeComponent();
    scene->Remove(absent.Get());
    scene->Remove(nullptr);
    EXPECT_EQ(scene->Components().size(), 1u);

    // This drops the last reference and deletes the component, so from here on the pointer must
    // not be used and the flag is read instead.
    scene->Remove(component);
    EXPECT_TRUE(scene->Components().empty());
    EXPECT_TRUE(deleted);
}

TEST(Scene2DTest, DestroyingASceneReleasesItsComponents)
{
    bool deleted = false;
    RefPtr<ProbeComponent> kept = new ProbeComponent();
    {
        RefPtr<Scene2D> scene = new Scene2D();
        scene->Add(new ProbeComponent(nullptr, &deleted));
        scene->Add(kept.Get());
        // One reference is held by this test and one by the scene. The other component has just
        // the scene's, so it dies at the end of this block while this one lives on.
        EXPECT_EQ(kept->RefCount(), 2);
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(kept->RefCount(), 1);
}

TEST(Scene2DTest, MovingAComponentMovesItsWorldVolumesAndScalingDoesNot)
{
    RefPtr<ProbeComponent> box = new ProbeComponent();
    box->SetBoundingVolumes(std::make_unique<TAABB2D>(Vector2{0, 0}, Vector2{2, 2}),
                            std::make_unique<TAABB2D>(Vector2{0, 0}, Vector2{2, 2}));
    box->SetPosition(10, 5);
    // The reference is taken once and read again after later moves, which works because the world
    // volume is changed in place and not replaced.
    const auto& world = static_cast<const TAABB2D&>(*box->WorldVolume());
    EXPECT_EQ(world.min, (Vector2{10, 5}));
    EXPECT_EQ(world.max, (Vector2{12, 7}));
    box->Move(Vector2{1, -1});
    EXPECT_EQ(world.min, (Vector2{11, 4}));
    // Setting a scale replaces it and scaling multiplies it, 3 * 2 = 6, while the world box keeps
    // its size of 2 x 2.
    box->SetScale(3, 3);
    box->Scale(2, 2);
    EXPECT_EQ(world.max, (Vector2{13, 6}));
    EXPECT_EQ(box->GetScale(), (Vector2{6, 6}));

    RefPtr<ProbeComponent> disc = new ProbeComponent();
    disc->SetBoundingVolumes(std::make_unique<TCircle2D>(Vector2{1, 1}, 2.0f),
                             std::make_unique<TCircle2D>(Vector2{1, 1}, 2.0f));
    disc->SetPosition(Vector2{3, 4});
    const auto& circle = static_cast<const TCircle2D&>(*disc->WorldVolume());
    EXPECT_EQ(circle.centre, (Vector2{4, 5}));
    EXPECT_EQ(circle.radius, 2.0f);
}

TEST(Scene2DTest, TurningAComponentTurnsItsWorldBoxAboutItsOrigin)
{
    RefPtr<ProbeComponent> box = new ProbeComponent();
    box->SetBoundingVolumes(std::make_unique<TAABB2D>(Vector2{0, 0}, Vector2{2, 1}),
                            std::make_unique<TAABB2D>(Vector2{0, 0}, Vector2{2, 1}));
    box->SetPosition(10, 10);
    // A quarter turn takes (x, y) to (-y, x) about the component's origin. The local box, 2 wide
    // and 1 high, then spans x from -1 to 0 and y from 0 to 2, and the position (10, 10) is added.
    // The second quarter turn adds up to 180 degrees, giving x from -2 to 0 and y from -1 to 0.
    // Sines and cosines are not exact, hence the tolerance.
    box->SetRotation(90);
    const auto& world = static_cast<const TAABB2D&>(*box->WorldVolume());
    EXPECT_NEAR(world.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(world.min.y, 10.0f, 1e-5f);
    EXPECT_NEAR(world.max.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.max.y, 12.0f, 1e-5f);
    box->Rotate(90);
    EXPECT_NEAR(world.min.x, 8.0f, 1e-5f);
    EXPECT_NEAR(world.min.y, 9.0f, 1e-5f);
    EXPECT_NEAR(world.max.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.max.y, 10.0f, 1e-5f);
}

TEST(Scene2DTest, TheRendererDrawsEachSceneWithItsProtocol)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    Renderer& renderer = screen.Renderer();
    // Static, so that the pre-render function below can reach it without a capture. It outlives
    // the test for the same reason and is cleared before use.
    static std::vector<std::string> log;
    log.clear();

    RefPtr<Scene2D> own = new Scene2D();
    own->Add(new ProbeComponent(&log));
    own->SetPreRender([](u32 argument, Scene2D::ComponentList* components) {
        log.push_back("pre " + std::to_string(argument) + " " + std::to_string(components->size()));
    }, 42);

    RefPtr<Scene2D> shared = new Scene2D();
    auto* a = new ProbeComponent(&log);
    auto* b = new ProbeComponent(&log);
    shared->Add(a);
    shared->Add(b);
    RefPtr<Appearance> appearance = new Appearance();
    appearance->material = new testsupport::RecordingMaterial("scene", log);
    shared->SetAppearance(appearance);
    shared->SetUseSceneAppearance(true);
    shared->SetNoComponentMaterials(true);

    // Scenes are drawn in the order they are queued, and the expected log relies on it.
    renderer.Queue2D(own.Get());
    renderer.Queue2D(shared.Get());
    renderer.EndFrame();

    const u32 first = own->Components().front()->GetId();
    // The first scene has neither setting, so its component is told to use its own appearance and
    // material, 11. The second lends its appearance and forbids component materials, 00, and its
    // material is applied once around both components, not once for each.
    const std::vector<std::string> expected = {
        "pre 42 1",
        "render " + std::to_string(first) + " 11",
        "apply scene",
        "render " + std::to_string(a->GetId()) + " 00 current",
        "render " + std::to_string(b->GetId()) + " 00 current",
        "unapply scene",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(renderer.currentAppearance);

    // An appearance that is set but not in use is current while drawing, and not applied.
    log.clear();
    shared->SetUseSceneAppearance(false);
    // The queue lasts for one frame: just this scene is queued again, and the log then holds its
    // two components and nothing of the first scene.
    renderer.Queue2D(shared.Get());
    renderer.EndFrame();
    EXPECT_EQ(log[0], "render " + std::to_string(a->GetId()) + " 10 current");
    EXPECT_EQ(log.size(), 2u);
}

TEST(Scene2DTest, LaterComponentsAreDrawnOverEarlierOnesAndInvisibleOnesNotAtAll)
{
    GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    RefPtr<Scene2D> scene = new Scene2D();
    auto addRectangle = [&](f32 x, Colour colour) {
        auto* rectangle = new Rectangle2D();
        rectangle->SetPosition(x, -0.2f);
        rectangle->SetSize(0.4f, 0.4f);
        rectangle->SetAppearance(testsupport::SolidAppearance(colour));
        scene->Add(rectangle);
        // The pointer stays valid after this because the scene holds the reference.
        return rectangle;
    };
    addRectangle(-0.4f, {255, 0, 0, 255});
    addRectangle(-0.2f, {0, 255, 0, 255});
    addRectangle(0.3f, {0, 0, 255, 255})->SetVisible(false);

    screen.Renderer().Clear();
    screen.Renderer().Queue2D(scene.Get());
    screen.Renderer().EndFrame();

    auto pixel = [&](f32 x, f32 y) {
        i32 px = 0, py = 0;
        screen.WorldToPixel(x, y, px, py);
        return screen.FramePixel(px, py);
    };
    // The position is a rectangle's corner with the lowest x and y. Red covers x from -0.4 to 0
    // and green from -0.2 to 0.2, so -0.3 can show red alone. The point at 0.5 is the middle of
    // the hidden blue one and must show the background.
    EXPECT_TRUE(NearColour(pixel(-0.3f, 0.0f), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(pixel(0.0f, 0.0f), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColour(pixel(0.5f, 0.0f), {0, 0, 0, 255}));
}

} // namespace
} // namespace Ostrel::Graphics2D
