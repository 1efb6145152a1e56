/*
 * Checks the layer manager's unit conversions, background, layers, camera and fonts against a
 * headless renderer that records the camera and the queued scenes. Manager calls go through one
 * shared instance, and each test deletes it at the end so the next starts with a new one. Where a
 * screen is needed, the renderer has to exist before the camera is created and outlive the
 * manager. The conversion tests expect one world unit to be the screen's height in pixels, with
 * the origin at the centre of the view and y growing downwards.
 */
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "support/HeadlessRenderer.h"

#include <gtest/gtest.h>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;

namespace {

// The layer manager on a screen of the given size, with its camera made.
class Layers {
public:
    // The renderer is a member, so it is already built when the constructor body creates the
    // camera, which then shows up in its camera2D.
    Layers(f32 width, f32 height) : renderer_(width, height) { manager()->CreateCamera(); }
    // The destructor body runs before members are destroyed, so the manager goes while the
    // renderer still exists.
    ~Layers() { GLayerManager::DeleteInstance(); }
    static GLayerManager* manager() { return GLayerManager::Instance(); }
    testsupport::HeadlessRenderer& renderer() { return renderer_; }

private:
    testsupport::HeadlessRenderer renderer_;
};

TEST(GLayerManager, ConvertsAt1024x768)
{
    Layers screen(1024, 768);
    GLayerManager* layers = Layers::manager();
    EXPECT_EQ(screen.renderer().camera2D, layers->Camera().Get());
    // One world unit is 768 pixels here: 384 pixels give 384 / 768 = 0.5, and the view is 1024 /
    // 768 = 1.3333 wide, half of it on each side of x = 0.
    EXPECT_EQ(layers->PixelsToWorldX(768), 1.0f);
    EXPECT_EQ(layers->PixelsToWorldY(384), 0.5f);
    EXPECT_EQ(layers->WorldToPixelsX(0.5f), 384);
    EXPECT_EQ(layers->WorldToPixelsY(-0.25f), -192);
    EXPECT_NEAR(layers->ViewWidth(), 1.3333f, 1e-4);
    EXPECT_EQ(layers->ViewHeight(), 1.0f);
    EXPECT_NEAR(layers->ViewLeft(), -0.6667f, 1e-4);
    EXPECT_EQ(layers->ViewTopEdge(), -0.5f);
    EXPECT_EQ(layers->ViewBottomEdge(), 0.5f);
    // The 480 x 320 design grid: its width spans the screen, its height 600 of the 768 pixels.
    EXPECT_NEAR(layers->PixelsToWorldX(480) * 2.1333334f, layers->ViewWidth(), 1e-5);
    // 320 / 768 * 1.875 = 0.78125, which is 600 / 768.
    EXPECT_NEAR(layers->PixelsToWorldY(320) * 1.875f, 600.0f / 768.0f, 1e-5);
}

TEST(GLayerManager, ConvertsAt1024x600)
{
    Layers screen(1024, 600);
    GLayerManager* layers = Layers::manager();
    EXPECT_EQ(layers->PixelsToWorldY(600), 1.0f);
    // The view is 1024 / 600 = 1.7067 wide, so its edges lie 0.8533 from the centre.
    EXPECT_NEAR(layers->ViewLeft(), -0.8533f, 1e-4);
    EXPECT_NEAR(layers->ViewRight(), 0.8533f, 1e-4);
    // One world unit is 600 pixels in both directions, so pictures keep their proportions.
    EXPECT_EQ(layers->PixelsToWorldX(300), layers->PixelsToWorldY(300));
    EXPECT_EQ(layers->WorldToPixelsY(0.5f), 300);
    // Here the design grid covers the whole screen.
    EXPECT_NEAR(layers->PixelsToWorldX(480) * 2.1333334f, layers->ViewWidth(), 1e-5);
    EXPECT_NEAR(layers->PixelsToWorldY(320) * 1.875f, layers->ViewHeight(), 1e-5);
}

TEST(GLayerManager, BackgroundPicturesStackFromTheTopOrOneFillsTheView)
{
    Layers screen(1024, 768);
    GLayerManager* layers = Layers::manager();
    Sprite upper(0, 0, 1.3333f, 2.0f / 3.0f);
    Sprite lower(0, 0, 1.3333f, 1.0f / 3.0f);
    layers->SetBackground(&upper, &lower);
    EXPECT_NEAR(upper.Shape()->GetPosition().y, -0.5f, 1e-6);
    // The upper picture covers two thirds of the view from -0.5 down to 0.1667, where the lower
    // one has to start; its third then ends exactly at the bottom edge, 0.5.
    EXPECT_NEAR(lower.Shape()->GetPosition().y, 0.1667f, 1e-4);
    EXPECT_NEAR(lower.Shape()->GetPosition().y + lower.Shape()->Height(), 0.5f, 1e-6);
    EXPECT_NEAR(lower.Shape()->GetPosition().x, layers->ViewLeft(), 1e-6);
    EXPECT_EQ(layers->Background()->Components().size(), 2u);

    Sprite alone(0, 0, 0.1f, 0.1f);
    layers->SetBackground(&alone, nullptr);
    EXPECT_EQ(layers->Background()->Components().size(), 1u);
    // A picture set alone is resized: this one starts at 0.1 by 0.1 and must end up as large as
    // the view.
    EXPECT_EQ(alone.Shape()->Width(), layers->ViewWidth());
    EXPECT_EQ(alone.Shape()->Height(), 1.0f);
    layers->ClearBackground();
    EXPECT_FALSE(layers->Background());
}

TEST(GLayerManager, QueuesTheBackgroundThenTheLayersInIndexOrder)
{
    Layers screen(1024, 768);
    GLayerManager* layers = Layers::manager();
    layers->AddLayers(3);
    Sprite picture(0, 0, 1, 1);
    layers->SetBackground(&picture, nullptr);
    layers->QueueBackground();
    layers->QueueLayers();
    // The whole list is compared, so a scene that is missing, extra or out of order fails the
    // test.
    const std::vector<Scene2D*> expected{layers->Background().Get(), layers->Layer(0).Get(), layers->Layer(1).Get(),
                                         layers->Layer(2).Get()};
    EXPECT_EQ(screen.renderer().list2D, expected);
}

TEST(GLayerManager, NodesAndGroupsGoOnTheirLayerAndIndicesPastTheEndAreIgnored)
{
    Layers screen(1024, 768);
    GLayerManager* layers = Layers::manager();
    layers->AddLayers(2);
    SpriteGroup group(0, 0);
    group.AddRight(new Sprite(0, 0, 1, 1));
    group.AddRight(new Sprite(0, 0, 1, 1));
    layers->AddSpriteGroup(1, &group);
    // The group is not added as one component: its two sprites arrive separately, and removing the
    // group has to take both out again.
    EXPECT_EQ(layers->Layer(1)->Components().size(), 2u);
    EXPECT_TRUE(layers->Layer(0)->Components().empty());
    layers->RemoveSpriteGroup(1, &group);
    EXPECT_TRUE(layers->Layer(1)->Components().empty());

    Sprite sprite(0, 0, 1, 1);
    layers->AddNodeRef(0, sprite.Shape());
    // With two layers the valid indices are 0 and 1. Index 2 is the first past the end and 7 is
    // far past it; neither call may add a layer.
    layers->AddNode(2, sprite.Shape().Get());
    layers->RemoveNode(7, sprite.Shape().Get());
    EXPECT_EQ(layers->LayerCount(), 2u);
    EXPECT_FALSE(layers->Layer(2));
    layers->RemoveNodeRef(0, sprite.Shape());
    EXPECT_TRUE(layers->Layer(0)->Components().empty());
}

TEST(GLayerManager, SharedLayerAppearancesAreResetWithTheLayers)
{
    Layers screen(1024, 768);
    GLayerManager* layers = Layers::manager();
    layers->AddLayers(2);
    RefPtr<Ostrel::Appearance> first = new Ostrel::Appearance();
    RefPtr<Ostrel::Appearance> second = new Ostrel::Appearance();
    layers->SetLayerAppearance(1, first, 0);
    // This reference keeps the scene alive after the manager drops its layers, so its reset state
    // can still be read below.
    const RefPtr<Scene2D> layer = layers->Layer(1);
    EXPECT_TRUE(layer->UsesSceneAppearance());
    EXPECT_FALSE(layer->NoComponentMaterials());
    // A second appearance for the layer changes the scene; the older entry stays until a reset.
    layers->SetLayerAppearance(1, second, 1);
    EXPECT_EQ(layer->GetAppearance(), second);
    EXPECT_TRUE(layer->NoComponentMaterials());

    layers->RemoveAllLayers();
    EXPECT_FALSE(layer->UsesSceneAppearance());
    EXPECT_FALSE(layer->GetAppearance());
    // New layers at the same indices must not inherit the appearance set for the old layer 1.
    layers->AddLayers(2);
    EXPECT_FALSE(layers->Layer(1)->UsesSceneAppearance());
    EXPECT_FALSE(layers->Layer(1)->GetAppearance());
}

TEST(GLayerManager, DeletingItTakesItsCameraFromTheRenderer)
{
    // The renderer is made directly, without Layers, because the manager has to be deleted midway
    // while camera2D can still be read.
    testsupport::HeadlessRenderer renderer(1024, 768);
    GLayerManager::Instance()->CreateCamera();
    EXPECT_TRUE(renderer.camera2D);
    GLayerManager::DeleteInstance();
    EXPECT_EQ(renderer.camera2D, nullptr);
}

TEST(GLayerManager, FontsStayEmptyWhileTheirFilesCannotBeRead)
{
    GLayerManager* layers = GLayerManager::Instance();
    EXPECT_FALSE(layers->MainFont());
    EXPECT_FALSE(layers->SecondFont());
    GLayerManager::DeleteInstance();
}

} // namespace
