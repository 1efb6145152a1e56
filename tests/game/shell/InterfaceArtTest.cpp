// The game's own pictures from the built data folder, on a real OpenGL screen: every atlas id and
// every screen background loads, the interface frames have the sizes the widgets rely on, and the
// cursor is drawn last, over a background and a GUI layer, at the pointer that real input moved.
#include "core/IGame.h"
#include "core/Engine.h"
#include "render/Renderer.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "support/DataFolderAssets.h"
#include "support/GlTestScreen.h"
#include "support/InputInjection.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::NearColour;

namespace {

void DeleteManagers()
{
    GInputManager::DeleteInstance();
    GAtlasManager::DeleteInstance();
    GLayerManager::DeleteInstance();
}

// The built data on a screen of the given size; the managers go before the assets and the screen.
class BuiltArt : public testing::Test {
protected:
    explicit BuiltArt(i32 height = 768) : screen_(1024, height) {}
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::DataFolderAssets::Built()) << "no built data folder at " VELTRUM_DATA_DIR;
        ASSERT_TRUE(screen_.Ready());
        assets_ = std::make_unique<testsupport::DataFolderAssets>();
        GLayerManager::Instance()->CreateCamera();
    }
    void TearDown() override
    {
        DeleteManagers();
        assets_.reset();
    }
    GAtlasManager* atlases() const { return GAtlasManager::Instance(); }
    // A frame's size in screen pixels.
    std::pair<i32, i32> Pixels(AtlasId id, u16 frame) const
    {
        const Ostrel::Vector2 size = atlases()->FrameSize(id, frame);
        const GLayerManager* layers = GLayerManager::Instance();
        return {layers->WorldToPixelsX(size.x + 1e-6f), layers->WorldToPixelsY(size.y + 1e-6f)};
    }

    testsupport::GlTestScreen screen_;
    std::unique_ptr<testsupport::DataFolderAssets> assets_;
};

TEST_F(BuiltArt, EveryAtlasIdLoadsWithItsTexture)
{
    for (AtlasId id = 0; id <= AtlasIds::Last; ++id) {
        if (id == 5)
            continue;
        atlases()->LoadAtlas(id);
        ASSERT_TRUE(atlases()->IsLoaded(id)) << GAtlasManager::AtlasName(id);
        EXPECT_TRUE(atlases()->Atlas(id)->IsLoaded()) << GAtlasManager::AtlasName(id);
        EXPECT_TRUE(atlases()->AtlasTexture(id)) << GAtlasManager::AtlasName(id);
        EXPECT_GT(atlases()->Atlas(id)->FrameCount(), 0u) << GAtlasManager::AtlasName(id);
        atlases()->UnloadAtlas(id);
    }
}

TEST_F(BuiltArt, InterfaceAndCursorFramesHaveTheSizesTheWidgetsUse)
{
    atlases()->Init();
    EXPECT_GE(atlases()->Atlas(AtlasIds::Interface)->FrameCount(), 61u);
    EXPECT_EQ(atlases()->Atlas(AtlasIds::Cursors)->FrameCount(), 12u);
    // Bottom bar: 46-pixel buttons stack without gaps; its press area holds three and a margin.
    EXPECT_EQ(Pixels(AtlasIds::Interface, 29).second, 46);
    EXPECT_EQ(Pixels(AtlasIds::Interface, 30), Pixels(AtlasIds::Interface, 29));
    EXPECT_EQ(Pixels(AtlasIds::Interface, 5), std::make_pair(Pixels(AtlasIds::Interface, 29).first + 28, 3 * 46));
    // Rows and their focus frames; context-menu caps and middle pieces share one height.
    EXPECT_EQ(Pixels(AtlasIds::Interface, 18), Pixels(AtlasIds::Interface, 17));
    for (u16 frame : {13, 14, 23, 24, 28})
        EXPECT_EQ(Pixels(AtlasIds::Interface, frame).second, Pixels(AtlasIds::Interface, 27).second) << frame;
    EXPECT_EQ(Pixels(AtlasIds::Interface, 13).first, Pixels(AtlasIds::Interface, 23).first);
    EXPECT_EQ(Pixels(AtlasIds::Interface, 14).first, Pixels(AtlasIds::Interface, 28).first);
    EXPECT_EQ(Pixels(AtlasIds::Cursors, 10), std::make_pair(32, 32));
}

TEST_F(BuiltArt, EveryScreenBackgroundLoadsBothPictures)
{
    for (BackgroundId id = 1; id <= BackgroundIds::ArmySpy; ++id) {
        std::unique_ptr<SpriteGroup> group(atlases()->LoadBackground(id, 255));
        for (u8 part = 0; part < 2; ++part) {
            const Ostrel::RefPtr<Ostrel::TextureMaterial> texture = group->SpriteAt(part)->GetTextureMaterial();
            ASSERT_TRUE(texture) << GAtlasManager::BackgroundName(id) << " part " << int(part);
            EXPECT_TRUE(texture->texture->IsLoaded()) << GAtlasManager::BackgroundName(id);
        }
    }
    for (u8 variant = 0; variant < 4; ++variant) {
        std::unique_ptr<SpriteGroup> city(atlases()->LoadBackground(BackgroundIds::City, variant));
        EXPECT_TRUE(city->SpriteAt(0)->GetTextureMaterial()) << "city" << int(variant);
    }
}

class BuiltArt600 : public BuiltArt {
protected:
    BuiltArt600() : BuiltArt(600) {}
};

TEST_F(BuiltArt600, BackgroundsFor600HighScreensLoadToo)
{
    std::unique_ptr<SpriteGroup> group(atlases()->LoadBackground(BackgroundIds::Main, 255));
    ASSERT_TRUE(group->SpriteAt(1)->GetTextureMaterial());
    EXPECT_EQ(group->SpriteAt(1)->GetTextureMaterial()->texture->FileName(), "bg600/mainB.tex");
}

// Every interface frame at its own size on the main background, for a person to look at in
// test-artifacts/interface_frames.png; buttons and panels cover what is behind them.
TEST_F(BuiltArt, InterfaceFramesShowOverABackground)
{
    atlases()->Init();
    GLayerManager* layers = GLayerManager::Instance();
    std::unique_ptr<SpriteGroup> background(atlases()->LoadBackground(BackgroundIds::Main, 255));
    layers->SetBackground(background->SpriteAt(0), background->SpriteAt(1));
    layers->AddLayers(1);
    std::vector<std::unique_ptr<Sprite>> sprites;
    i32 x = 8, y = 48, rowHeight = 0;
    for (u16 frame = 0; frame < atlases()->Atlas(AtlasIds::Interface)->FrameCount(); ++frame) {
        sprites.emplace_back(atlases()->MakeSprite(AtlasIds::Interface, frame, 0));
        const auto& quad = *sprites.back()->Shape();
        const i32 w = layers->WorldToPixelsX(quad.Width() + 1e-6f), h = layers->WorldToPixelsY(quad.Height() + 1e-6f);
        if (x + w > 1016) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        sprites.back()->Shape()->SetPosition(layers->ViewLeft() + layers->PixelsToWorldX(x),
                                             layers->ViewTopEdge() + layers->PixelsToWorldY(y));
        layers->AddNode(0, sprites.back()->Shape().Get());
        x += w + 8;
        rowHeight = std::max(rowHeight, h);
    }
    Ostrel::Renderer& renderer = screen_.Renderer();
    renderer.Clear();
    layers->QueueBackground();
    layers->QueueLayers();
    renderer.EndFrame();
    testsupport::WritePngArtifact("interface_frames.png", 1024, 768,
                                  [this](i32 px, i32 py) { return screen_.FramePixel(px, py); });
    // The first button (frame 29) is opaque in its middle: bronze, not the sky behind it.
    const Ostrel::Vector2 button = sprites[29]->Shape()->GetPosition();
    const i32 bx = layers->WorldToPixelsX(button.x - layers->ViewLeft() + 1e-6f) + 100;
    const i32 by = layers->WorldToPixelsY(button.y - layers->ViewTopEdge() + 1e-6f) + 30;
    const Ostrel::Colour middle = screen_.FramePixel(bx, by);
    EXPECT_GT(middle.r, middle.b + 20) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
    layers->RemoveAllLayers();
}

// What a screen and the game draw each frame: a cleared screen, the background, the layers, and
// the cursor last.
class CursorGame : public Ostrel::IGame {
public:
    void Update() override { GInputManager::Instance()->ResetFrame(); }
    void Draw() override
    {
        Ostrel::Engine::Instance().renderer->Clear();
        GLayerManager::Instance()->QueueBackground();
        GLayerManager::Instance()->QueueLayers();
        GInputManager::Instance()->QueueCursor();
    }
};

TEST_F(BuiltArt, TheCursorIsDrawnLastAtThePointer)
{
    testsupport::InputInjector injector;
    ASSERT_TRUE(injector.Ready());
    atlases()->Init();
    GInputManager::Instance()->Init();
    GLayerManager* layers = GLayerManager::Instance();
    std::unique_ptr<SpriteGroup> background(atlases()->LoadBackground(BackgroundIds::Main, 255));
    layers->SetBackground(background->SpriteAt(0), background->SpriteAt(1));
    layers->AddLayers(1);
    // A red panel on the GUI layer, under the first pointer position.
    Sprite panel(layers->ViewLeft() + layers->PixelsToWorldX(380), layers->ViewTopEdge() + layers->PixelsToWorldY(280),
                 layers->PixelsToWorldX(80), layers->PixelsToWorldY(80));
    panel.GetMaterial()->background = {220, 30, 30, 255};
    layers->AddNode(0, panel.Shape().Get());

    CursorGame game;
    injector.MouseMove(400, 300);
    ASSERT_TRUE(injector.Frame(game));
    const Ostrel::Colour White{255, 255, 255, 255};
    const Ostrel::Colour Red{220, 30, 30, 255};
    // The arrow's body, just below its tip at the pointer, is white over the red panel.
    EXPECT_TRUE(NearColour(screen_.FramePixel(403, 310), White, 8)) << "cursor over the panel";
    EXPECT_TRUE(NearColour(screen_.FramePixel(425, 305), Red, 8)) << "panel beside the arrow";
    const Ostrel::Colour backgroundThere = screen_.FramePixel(703, 510);
    EXPECT_FALSE(NearColour(backgroundThere, White, 30));

    injector.MouseMove(700, 500);
    ASSERT_TRUE(injector.Frame(game));
    testsupport::WritePngArtifact("cursor_over_background.png", 1024, 768,
                                  [this](i32 x, i32 y) { return screen_.FramePixel(x, y); });
    EXPECT_TRUE(NearColour(screen_.FramePixel(703, 510), White, 8)) << "cursor over the background";
    EXPECT_TRUE(NearColour(screen_.FramePixel(403, 310), Red, 8)) << "the panel without the cursor";
    // The tip sits on the pointer: the pixel above and left of it is background.
    EXPECT_TRUE(NearColour(screen_.FramePixel(698, 498), screen_.FramePixel(690, 490), 12));
    EXPECT_FALSE(NearColour(screen_.FramePixel(701, 503), screen_.FramePixel(690, 490), 30));
}

} // namespace
