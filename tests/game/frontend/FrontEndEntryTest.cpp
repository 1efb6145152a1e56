// The way into the game: the logo pictures on the test clock, skipped by game keys from real SDL
// events, the main menu pushed after the last logo, and the menu's last button ending the game.
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "frontend/GRankingManager.h"
#include "frontend/LogoScreen.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/SlotSelectionScreen.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/TutorialHints.h"
#include "support/InputInjection.h"
#include "support/SceneBuilders.h"
#include "support/Screenshot.h"
#include "ui/MenuButton.h"
#include "ui/MenuWidgetGroup.h"
#include "FrontEndFixture.h"

#include <gtest/gtest.h>

namespace {

// The tests look at the screens from outside: they push one, run frames on the fixture's manual
// clock, and read its state, sprites and place on the stack. No real time passes, so frame counts
// are exact.
class FrontEndEntryTest : public FrontEndFixture {
protected:
    // The test keeps the pointer only to look at the screen and does not delete it. It is read
    // even after the menu has been pushed, because the logo screen stays on the stack below.
    LogoScreen* PushLogos()
    {
        auto* logos = new LogoScreen(&game);
        GameStateManager::Instance()->Push(logos);
        return logos;
    }
    // The fade is read from the background alpha of the sprite's material, 0 for transparent to
    // 255 for full.
    static u8 Alpha(const LogoScreen& logos, u32 index)
    {
        return logos.LogoSprites()[index]->GetMaterial()->background.a;
    }
    // Two screens are expected because the menu is pushed over the logo screen instead of
    // replacing it. The size is tested first, so Top is asked only when there are two.
    bool MenuOnTop() const
    {
        return GameStateManager::Instance()->Size() == 2 &&
               dynamic_cast<MainMenuScreen*>(GameStateManager::Instance()->Top()) != nullptr;
    }
};

TEST_F(FrontEndEntryTest, LogosFadeHoldAndPauseThenTheMainMenuIsPushed)
{
    LogoScreen* logos = PushLogos();
    ASSERT_EQ(logos->LogoSprites().size(), 3u);
    EXPECT_EQ(logos->Scene()->Components().size(), 1u) << "only the current logo is in the scene";
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(Alpha(*logos, i), 0) << "logo " << i << " starts transparent";

    // Frames of 0.3 s: 1 start frame, 4 of fade-in (0.3, 0.6, 0.9, then 1.2 > 1), 7 of hold
    // (2.1 > 2), 4 of fade-out, 4 of pause, 1 to advance: 21 frames a logo.
    Tick();
    // The first frame only leaves Start; the fade's own time begins with the next one.
    EXPECT_EQ(logos->GetState(), LogoScreen::FadeIn);
    EXPECT_FALSE(BottomMenu::Instance()->IsVisible()) << "the logos hide the bottom menu";
    Tick();
    // 0.3 * 255 is 76.5, and the fraction is cut off.
    EXPECT_EQ(Alpha(*logos, 0), 76) << "0.3 of the way in";
    Tick();
    Tick();
    // Three fade frames make 0.9, and 0.9 * 255 = 229.5 is cut to 229. The fourth passes 1 and
    // changes the state without writing a new alpha, so 255 is not reached here.
    EXPECT_EQ(Alpha(*logos, 0), 229);
    Tick();
    EXPECT_EQ(logos->GetState(), LogoScreen::Hold);
    EXPECT_EQ(Alpha(*logos, 0), 229) << "the hold keeps the last fade value";
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(logos->GetState(), LogoScreen::Hold) << "1.8 s is not over 2 s";
    Tick();
    EXPECT_EQ(logos->GetState(), LogoScreen::FadeOut);
    EXPECT_EQ(Alpha(*logos, 0), 255) << "the fade-out starts from full";
    Tick();
    // 0.7 * 255 = 178.5, cut to 178.
    EXPECT_EQ(Alpha(*logos, 0), 178);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(logos->GetState(), LogoScreen::Pause);
    for (int i = 0; i < 4; ++i)
        Tick();
    // Next is a frame of its own: the state is reached while the index is still 0, and the
    // following frame moves on to logo 1.
    EXPECT_EQ(logos->GetState(), LogoScreen::Next);
    EXPECT_EQ(logos->Current(), 0u);
    Tick();
    EXPECT_EQ(logos->Current(), 1u);
    EXPECT_EQ(logos->GetState(), LogoScreen::Start);
    ASSERT_EQ(logos->Scene()->Components().size(), 1u);
    EXPECT_EQ(logos->Scene()->Components().front().Get(), logos->LogoSprites()[1]->Shape().Get());

    // The other two logos take 21 frames each; the menu comes on the last of them.
    for (int i = 0; i < 41; ++i)
        Tick();
    // 41 of the remaining 42 frames have run, so the last logo is still current and nothing has
    // been pushed yet.
    EXPECT_EQ(GameStateManager::Instance()->Size(), 1u);
    EXPECT_EQ(logos->Current(), 2u);
    Tick();
    EXPECT_TRUE(MenuOnTop());
    EXPECT_EQ(logos->GetState(), LogoScreen::Done);
}

TEST_F(FrontEndEntryTest, TheHeldLogoIsDrawnInTheCentreOfABlackScreen)
{
    PushLogos();
    // One start frame and four of fade-in reach Hold, where the alpha is 229 and not 255, so the
    // picture is drawn slightly dimmed over the black.
    for (int i = 0; i < 5; ++i)
        Tick();
    // Tick only updates, so the frame has to be drawn and ended by hand before its pixels are
    // read.
    game.Draw();
    screen->Renderer().EndFrame();
    EXPECT_FALSE(testsupport::WritePngArtifact("logo_engine_held.png", 1024, 768, [this](i32 x, i32 y) {
                     return screen->FramePixel(x, y);
                 }).empty());
    const Ostrel::Colour black{0, 0, 0, 255};
    EXPECT_TRUE(testsupport::NearColour(screen->FramePixel(20, 20), black, 3)) << "no menu background";
    // A picture of 128 x 256 centred on 1024 x 768 begins at x = 448 and y = 256, so the strip up
    // to x = 440 stops 8 pixels short of it.
    EXPECT_EQ(testsupport::CountFramePixels(*screen, 0, 0, 440, 768, black, 3), 440 * 768) << "nothing left of the logo";
    // The 128 x 256 picture of the engine: a gold ring and light lettering, not a blank quad.
    const i32 gold = testsupport::CountFramePixels(*screen, 448, 256, 576, 512, {232, 196, 120, 255}, 40);
    const i32 white = testsupport::CountFramePixels(*screen, 448, 256, 576, 512, {255, 255, 255, 255}, 10);
    EXPECT_GT(gold, 300);
    EXPECT_LT(white, 128 * 256 / 2);
}

// Game keys skip the current logo in the frame they go down; a click does not, a wheel turn does.
TEST_F(FrontEndEntryTest, GameKeysAndTheWheelFromTheDeviceSkipLogosButClicksDoNot)
{
    testsupport::InputInjector injector;
    ASSERT_TRUE(injector.Ready());
    // The input manager is made anew once the injector exists, as in the fixture's Injector, so
    // the events below reach one with no earlier key state.
    GInputManager::Instance()->Shutdown();
    GInputManager::DeleteInstance();
    GInputManager::Instance()->Init();
    LogoScreen* logos = PushLogos();
    // Three frames, with 0.3 s before each of the last two, leave the first logo partly faded in.
    // The skip below therefore cuts a fade short.
    ASSERT_TRUE(injector.Frame(game));
    clock_.Advance(FrameMs);
    ASSERT_TRUE(injector.Frame(game));
    clock_.Advance(FrameMs);
    ASSERT_TRUE(injector.Frame(game));
    ASSERT_EQ(logos->GetState(), LogoScreen::FadeIn);
    ASSERT_GT(Alpha(*logos, 0), 0);

    // The clock stands still around this key, so only the key can move the screen on to logo 1.
    injector.KeyDown(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(injector.Frame(game));
    injector.KeyUp(SDL_SCANCODE_RETURN);
    EXPECT_EQ(logos->Current(), 1u) << "Enter removed the first logo in the same frame";
    EXPECT_EQ(logos->GetState(), LogoScreen::Start);
    EXPECT_EQ(Alpha(*logos, 1), 0) << "the next logo starts transparent";
    ASSERT_TRUE(injector.Frame(game));

    // The three clicks take 0.9 s together, less than the one second of fade-in, so logo 1 cannot
    // run out by itself meanwhile.
    for (int i = 0; i < 3; ++i) {
        injector.ButtonDown(SDL_BUTTON_LEFT, 512, 384);
        clock_.Advance(FrameMs);
        ASSERT_TRUE(injector.Frame(game));
        injector.ButtonUp(SDL_BUTTON_LEFT, 512, 384);
        ASSERT_TRUE(injector.Frame(game));
    }
    EXPECT_EQ(logos->Current(), 1u) << "clicks are not game keys";
    EXPECT_GT(Alpha(*logos, 1), 0);

    // The platform passes a notch on once more than one has come.
    for (int i = 0; i < 4 && logos->Current() == 1u; ++i) {
        // The loop stops as soon as the logo changes; a further notch could skip the last logo
        // too.
        injector.Wheel(-1);
        ASSERT_TRUE(injector.Frame(game));
    }
    EXPECT_EQ(logos->Current(), 2u) << "a wheel turn skips";
    ASSERT_TRUE(injector.Frame(game));

    injector.KeyDown(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(injector.Frame(game));
    injector.KeyUp(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(MenuOnTop()) << "a key on the last logo pushes the menu in the same frame";
}

TEST_F(FrontEndEntryTest, MainMenuBuildsSixButtonsRebuildsThemOnReturnAndItsLastOneEndsTheGame)
{
    auto* menu = new MainMenuScreen();
    // The game pointer is set before the push, as in the fixture's PushMenu. The page pushed later
    // gets none, since it only has to cover this one.
    menu->game = &game;
    GameStateManager::Instance()->Push(menu);
    ASSERT_NE(menu->Background(), nullptr);
    for (u32 i = 0; i < MainMenuScreen::ButtonCount; ++i) {
        ASSERT_NE(menu->Button(i)->NormalSprite(), nullptr) << "button " << i;
        // The expected label comes from the menu's own table, so reordering the buttons there does
        // not break this check.
        EXPECT_EQ(std::u16string(menu->Button(i)->Label()->GetText()),
                  std::u16string(GameTexts::Instance()->ButtonText(MainMenuScreen::Buttons[i].text)));
    }
    EXPECT_NEAR(menu->Button(1)->Y() - menu->Button(0)->Y(), GLayerManager::Instance()->PixelsToWorldY(1) * 88.125f,
                1e-5f);

    // Escape does nothing but its sound.
    effects.clear();
    // The list of effects has just been emptied, so the single entry found below belongs to this
    // key press.
    PressKey(InputCode::Escape);
    game.Update();
    EXPECT_EQ(GameStateManager::Instance()->Size(), 1u);
    EXPECT_TRUE(game.IsRunning());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], 1);

    // A page pushed on top takes the graphics away; popping it rebuilds them.
    GameStateManager::Instance()->Push(new MainMenuScreen());
    // Covering the menu frees its sprites but not the menu or its button objects, so the pointer
    // can still be used while they are null.
    EXPECT_EQ(menu->Background(), nullptr);
    EXPECT_EQ(menu->Button(5)->NormalSprite(), nullptr);
    // The graphics are back when Pop returns, with no frame run in between.
    GameStateManager::Instance()->Pop(1);
    ASSERT_NE(menu->Background(), nullptr);
    ASSERT_NE(menu->Button(5)->NormalSprite(), nullptr);
    // Button 5 shows text 3: text numbers do not follow the order of the buttons.
    EXPECT_EQ(std::u16string(menu->Button(5)->Label()->GetText()), std::u16string(GameTexts::Instance()->ButtonText(3)));

    // The first button opens the save slots of a single-player campaign; Back returns.
    MenuButton& first = *menu->Button(0);
    // A point just inside the button's corner; Contains confirms it before the click relies on it.
    const f32 fx = first.X() + 0.01f;
    const f32 fy = first.Y() + 0.01f;
    ASSERT_TRUE(first.Contains(fx, fy) != 0);
    MoveTo(fx, fy);
    // Press and release go into separate frames, each with its own update, and the result is
    // looked for after the second.
    PressPrimary(fx, fy);
    game.Update();
    ReleasePrimary(fx, fy);
    game.Update();
    ASSERT_EQ(GameStateManager::Instance()->Size(), 2u);
    const auto* slots = dynamic_cast<SlotSelectionScreen*>(GameStateManager::Instance()->Top());
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->Mode(), 1u);
    GameStateManager::Instance()->Pop(1);
    EXPECT_TRUE(game.IsRunning());

    MenuButton& quit = *menu->Button(5);
    const f32 qx = quit.X() + 0.01f;
    const f32 qy = quit.Y() + 0.01f;
    ASSERT_TRUE(quit.Contains(qx, qy) != 0);
    MoveTo(qx, qy);
    PressPrimary(qx, qy);
    game.Update();
    ReleasePrimary(qx, qy);
    game.Update();
    // Quitting clears the running flag and leaves the process alive, so the exit code can still be
    // read.
    EXPECT_FALSE(game.IsRunning());
    EXPECT_EQ(game.ExitCode(), 0);
}

} // namespace
