// A test screen, pushed on the game's screen stack by the test, under the game's real overlays:
// the bottom menu with two buttons, a tooltip area, the confirmation dialog over a dimmed screen
// and the computer-turn busy notice. The frames go through Game::Update and Game::Draw as in
// play; the test probes pixels and keeps screenshots in test-artifacts/.
#include "core/Engine.h"
#include "render/Renderer.h"
#include "scene2d/Scene2D.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "ui/IGameState.h"
#include "shell/Sprite.h"
#include "support/InputInjection.h"
#include "support/SceneBuilders.h"
#include "support/Screenshot.h"
#include "ui/BasicTextCard.h"
#include "ui/HotArea.h"
#include "ui/TexButton.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

namespace {

using Ostrel::Colour;
using testsupport::NearColour;

const Colour Backdrop{40, 90, 160, 255};
// The backdrop under the grey veil (100, 100, 100) at alpha 150.
const Colour Dimmed{75, 96, 125, 255};

// Blending leaves the destination's alpha as it was: compare the colour only.
bool NearRgb(Colour actual, Colour expected)
{
    actual.a = expected.a;
    return NearColour(actual, expected, 3);
}

std::string Text(const Colour& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

class OverlayTestScreen : public IGameState {
public:
    explicit OverlayTestScreen(const testsupport::GlTestScreen& screen) : grid_(screen) {}

    void Load() override
    {
        scene_ = new Ostrel::Graphics2D::Scene2D();
        scene_->Add(testsupport::MakePanel(Backdrop, grid_, 0, 0, 1024, 768).Get());
        // A tooltip area over the pixels (100, 100) to (300, 200).
        hotAreas_ = std::make_unique<HotAreaSet>(1);
        hotAreas_->Add(new HotArea(0, 0, grid_.Width(200), grid_.Height(100), u"Tooltip"), nullptr, grid_.X(100),
                       grid_.Y(100));
    }
    void Unload() override
    {
        hotAreas_.reset();
        scene_ = nullptr;
    }
    void Activate() override
    {
        BottomMenu* bar = BottomMenu::Instance();
        bar->SetUpperButton(u"Load", [this] { ++upperClicks; });
        bar->ShowUpperButton();
        bar->SetCornerButton(u"Back", [this] { ++backClicks; });
        bar->ShowCornerButton();
    }
    void Deactivate() override {}
    bool HandleInput() override
    {
        ++inputs;
        const Ostrel::Vector2 pointer = GInputManager::Instance()->pointerPosition;
        hotAreas_->UpdateCursorLabel(pointer.x, pointer.y);
        return true;
    }
    // Like every screen's draw body it starts the frame on cleared colour and depth buffers.
    void Draw() override
    {
        Ostrel::Engine::Instance().renderer->Clear();
        QueueScene(scene_);
    }
    void Update() override { ++updates; }

    int inputs = 0;
    int updates = 0;
    int upperClicks = 0;
    int backClicks = 0;

private:
    static void QueueScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene)
    {
        Ostrel::Engine::Instance().renderer->Queue2D(scene.Get());
    }

    testsupport::ScreenGrid grid_;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene_;
    std::unique_ptr<HotAreaSet> hotAreas_;
};

class OverlayTestScreenTest : public OverlayFixture {
protected:
    void TearDown() override
    {
        GameStateManager::DeleteInstance();
        OverlayFixture::TearDown();
    }
    void DrawFrame()
    {
        game.Draw();
        screen->Renderer().EndFrame();
    }
    Colour Pixel(i32 x, i32 y) const { return screen->FramePixel(x, y); }
    // Pixels of the last frame within the box that are near the colour.
    int Count(i32 x0, i32 y0, i32 x1, i32 y1, Colour colour) const
    {
        return testsupport::CountFramePixels(*screen, x0, y0, x1, y1, colour, 40);
    }
    void Screenshot(const char* name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, 768, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    // The world point of a pixel.
    std::pair<f32, f32> World(f32 x, f32 y) const
    {
        const testsupport::ScreenGrid grid(*screen);
        return {grid.X(x), grid.Y(y)};
    }

    Game game;
};

TEST_F(OverlayTestScreenTest, ShowsTheOverlaysAndRoutesInputThroughThem)
{
    auto* testScreen = new OverlayTestScreen(*screen);
    GameStateManager::Instance()->Push(testScreen);
    BusyStateNotifier::Instance()->Init();

    // The pointer rests on the tooltip area: the label appears beside it.
    const auto [tipX, tipY] = World(200, 150);
    MoveTo(tipX, tipY);
    game.Update();
    EXPECT_EQ(std::u16string(GInputManager::Instance()->CursorLabel()->GetText()), u"Tooltip");
    DrawFrame();
    Screenshot("overlays_screen_menu_tooltip.png");
    EXPECT_TRUE(NearColour(Pixel(20, 20), Backdrop));
    EXPECT_GT(Count(150, 195, 450, 270, {255, 255, 255, 255}), 20) << "the tooltip text just under its area, level with the pointer";
    const TexButton& corner = *BottomMenu::Instance()->Button(BottomMenu::Corner);
    EXPECT_LT(Count(1024 - 200, 768 - 46, 1024, 768, Backdrop), 200 * 46 / 4) << "the corner button is drawn";

    // A click on the bar's corner button goes to the bar, not to the screen.
    const auto cornerAt = corner.NormalSprite()->Shape()->GetPosition();
    const f32 cx = cornerAt.x + corner.GetWidth() / 2;
    const f32 cy = cornerAt.y + corner.GetHeight() / 2;
    MoveTo(cx, cy);
    PressPrimary(cx, cy);
    game.Update();
    const int inputsBefore = testScreen->inputs;
    ReleasePrimary(cx, cy);
    game.Update();
    EXPECT_EQ(testScreen->backClicks, 1);
    EXPECT_EQ(testScreen->inputs, inputsBefore) << "the release was consumed by the bar";

    // The confirmation dialog dims the screen and takes every input; the screen is not updated.
    int answers = 0;
    RUSureDialog::Instance()->Show(new BasicTextCard(u"End Turn?", GLayerManager::Instance()->MainFont()), 1,
                                   [&answers] { ++answers; }, {});
    const int updatesBefore = testScreen->updates;
    game.Update();
    EXPECT_EQ(testScreen->inputs, inputsBefore);
    EXPECT_EQ(testScreen->updates, updatesBefore);
    DrawFrame();
    Screenshot("overlays_dialog.png");
    EXPECT_TRUE(NearRgb(Pixel(20, 20), Dimmed)) << "dimmed by (100, 100, 100, 150): " << Text(Pixel(20, 20));
    EXPECT_FALSE(NearColour(Pixel(512, 384), Dimmed, 10)) << "the panel in the middle";
    EXPECT_GT(Count(312, 300, 712, 468, {255, 255, 255, 255}), 30) << "the card's text";
    PressKey(InputCode::Enter);
    game.Update();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown());

    // The computer-turn notice dims the screen too and keeps input from the screen, which updates.
    BusyStateNotifier::Instance()->ShowAIProgress(3, 2);
    const int updatesAfterDialog = testScreen->updates;
    PressKey(InputCode::Enter);
    game.Update();
    EXPECT_EQ(testScreen->inputs, inputsBefore);
    EXPECT_EQ(testScreen->updates, updatesAfterDialog + 1);
    DrawFrame();
    Screenshot("overlays_busy_notice.png");
    EXPECT_TRUE(NearRgb(Pixel(20, 20), Dimmed)) << Text(Pixel(20, 20));
    EXPECT_GT(Count(512, 600, 1024, 768, {255, 255, 255, 255}), 30) << "the progress text at the bottom right";
    BusyStateNotifier::Instance()->Hide();
    game.Update();
    EXPECT_EQ(testScreen->inputs, inputsBefore + 1) << "input reaches the screen again";

    GameStateManager::Instance()->Pop(1);
    EXPECT_FALSE(BottomMenu::Instance()->IsVisible() && BottomMenu::Instance()->InUse(BottomMenu::Corner));
}

// The same screen driven by real SDL events through the platform queue and whole engine frames:
// a click on the bar's corner button, Enter on the dialog, a click on its Cancel button.
TEST_F(OverlayTestScreenTest, ClicksAndKeysFromThePlatformQueueReachTheOverlays)
{
    testsupport::InputInjector injector;
    ASSERT_TRUE(injector.Ready());
    // The game input manager listens to the input manager the injector installed.
    GInputManager::Instance()->Shutdown();
    GInputManager::DeleteInstance();
    GInputManager::Instance()->Init();
    auto* testScreen = new OverlayTestScreen(*screen);
    GameStateManager::Instance()->Push(testScreen);
    ASSERT_TRUE(injector.Frame(game));

    auto pixelOf = [this](const TexButton& button) {
        const auto at = button.NormalSprite()->Shape()->GetPosition();
        i32 x = 0;
        i32 y = 0;
        screen->WorldToPixel(at.x + button.GetWidth() / 2, at.y + button.GetHeight() / 2, x, y);
        return std::make_pair(x, y);
    };
    auto click = [&injector, this](std::pair<i32, i32> at) {
        injector.MouseMove(at.first, at.second);
        injector.ButtonDown(SDL_BUTTON_LEFT, at.first, at.second);
        ASSERT_TRUE(injector.Frame(game));
        injector.ButtonUp(SDL_BUTTON_LEFT, at.first, at.second);
        ASSERT_TRUE(injector.Frame(game));
        ASSERT_TRUE(injector.Frame(game));
    };

    click(pixelOf(*BottomMenu::Instance()->Button(BottomMenu::Corner)));
    EXPECT_EQ(testScreen->backClicks, 1);
    EXPECT_EQ(testScreen->upperClicks, 0);

    std::vector<std::string> answers;
    auto ask = [&answers] {
        RUSureDialog::Instance()->Show(new BasicTextCard(u"Sure?", GLayerManager::Instance()->MainFont()), 1,
                                       [&answers] { answers.push_back("ok"); },
                                       [&answers] { answers.push_back("cancel"); });
    };
    ask();
    injector.KeyDown(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(injector.Frame(game));
    injector.KeyUp(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(injector.Frame(game));
    EXPECT_EQ(answers, std::vector<std::string>{"ok"});

    ask();
    ASSERT_TRUE(injector.Frame(game));
    click(pixelOf(*RUSureDialog::Instance()->CancelButton()));
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown());
    EXPECT_EQ(testScreen->backClicks, 1) << "the dialog kept its clicks from the bar";
}

} // namespace
