// The renderer keeps the drawing of a resting menu page and of the screen dimmed under a dialog:
// what the player sees is exactly what drawing every scene each frame shows, and a pulsing
// button, a closed dialog or a hovered menu button shows on the very next frame.
#include "render/RendererWin.h"
#include "render/StillSceneCache.h"
#include "scene2d/Scene2D.h"
#include "shell/GLayerManager.h"
#include "ui/BottomMenu.h"
#include "ui/RUSureDialog.h"
#include "FrontEndFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MenuStillScenesTest : public FrontEndFixture, public ::testing::WithParamInterface<i32> {
protected:
    MenuStillScenesTest() { screenHeight = GetParam(); }
    // Every scene a page or the dialog marks still.
    static std::vector<Ostrel::Graphics2D::Scene2D*> MarkedScenes()
    {
        GLayerManager* layers = GLayerManager::Instance();
        std::vector<Ostrel::Graphics2D::Scene2D*> scenes{layers->Background().Get(),
                                                         BottomMenu::Instance()->Scene().Get(),
                                                         RUSureDialog::Instance()->BackdropScene().Get()};
        for (u8 layer = 0; layer < layers->LayerCount(); ++layer)
            scenes.push_back(layers->Layer(layer).Get());
        return scenes;
    }
    // The frame as it stands drawn again (nothing updated), its pixels row by row.
    std::vector<Ostrel::Colour> Redraw()
    {
        game.Draw();
        screen->Renderer().EndFrame();
        return screen->FramePixels();
    }
    // The same frame with every scene drawn as any other.
    std::vector<Ostrel::Colour> DrawnEveryTime()
    {
        const std::vector<Ostrel::Graphics2D::Scene2D*> scenes = MarkedScenes();
        for (Ostrel::Graphics2D::Scene2D* scene : scenes) {
            EXPECT_TRUE(scene->IsStill());
            scene->SetStill(false);
        }
        std::vector<Ostrel::Colour> pixels = Redraw();
        for (Ostrel::Graphics2D::Scene2D* scene : scenes)
            scene->SetStill(true);
        return pixels;
    }
    bool Keeps() const { return screen->Renderer().StillScenes().Keeps(); }
};

TEST_P(MenuStillScenesTest, TheMenuUnderItsHintAndAtRestIsShownAsDrawnAndChangesShowAtOnce)
{
    SwitchOnFrameChecks();
    // A first start: hints on, none shown yet.
    TutorialHints::Instance()->SetEnabled(1);
    ASSERT_TRUE(SettingsFile::Write(SaveFolder(), *GameModeSettings::Instance()));
    MainMenuScreen* menu = PushMenu();
    RealFrame();
    ASSERT_TRUE(RUSureDialog::Instance()->IsShown()) << "the first-start hint is open over the menu";
    for (int frame = 0; frame < 3; ++frame)
        Redraw();
    ASSERT_TRUE(Keeps()) << "the dimmed menu is kept";
    const std::vector<Ostrel::Colour> dimmed = DrawnEveryTime();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(Redraw() == dimmed) << "shown from the kept drawing, frame " << frame;

    // The hint's button pulses over the kept picture, frame after frame.
    const TexButton& ok = *RUSureDialog::Instance()->OkButton();
    const auto at = ok.NormalSprite()->Shape()->GetPosition();
    PointAtWorld(at.x + ok.GetWidth() / 2.0f, at.y + ok.GetHeight() / 2.0f);
    ASSERT_TRUE(ok.IsHighlighted());
    for (int frame = 0; frame < 3; ++frame) {
        RealFrame();
        const std::vector<Ostrel::Colour> expected = DrawnEveryTime();
        EXPECT_TRUE(Redraw() == expected) << "pulsing button, frame " << frame;
        EXPECT_TRUE(Keeps()) << "the dimmed menu stays kept under the pulse";
    }

    // Closed: the menu shows undimmed on the very next frame, then is kept at rest.
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(RUSureDialog::Instance()->IsShown());
    const std::vector<Ostrel::Colour> plain = DrawnEveryTime();
    EXPECT_TRUE(plain != dimmed);
    EXPECT_TRUE(Redraw() == plain) << "on the very next frame";
    Redraw();
    Redraw();
    EXPECT_TRUE(Keeps()) << "the menu at rest is kept";
    EXPECT_TRUE(Redraw() == plain);

    // A menu button under the pointer lights up at once, and its light goes with the pointer.
    const MenuSprites::Rect face = MenuSprites::QuadRect(menu->Button(1)->NormalSprite());
    PointAtWorld(face.x + face.w / 2.0f, face.y + face.h / 2.0f);
    const std::vector<Ostrel::Colour> hovered = DrawnEveryTime();
    EXPECT_TRUE(hovered != plain) << "the hovered button is seen";
    EXPECT_TRUE(Redraw() == hovered);
    PointAtWorld(GLayerManager::Instance()->ViewRight() - 0.01f, 0.0f);
    const std::vector<Ostrel::Colour> away = DrawnEveryTime();
    EXPECT_TRUE(Redraw() == away);
    EXPECT_GT(frameChecks_->KeptFramesCompared(), 0u) << "frames were shown from the kept picture and compared";
}

INSTANTIATE_TEST_SUITE_P(Heights, MenuStillScenesTest, ::testing::Values(768, 600));

} // namespace
