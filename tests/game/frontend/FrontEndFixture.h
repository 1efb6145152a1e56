#pragma once
// The front-end pages on a real screen: the game object and its screen stack, the texts, a frame
// timer on a test clock, and a documents folder of the test's own so that the save folder and
// settings.sav are made there. Clicks can come as real SDL events through an input injector.
// The window is made with SDL's offscreen driver, so that windows of other tests sharing the X
// display cannot take the pointer away in the middle of a click (the whole program is driven
// through X by the end-to-end tests).
#include "campaign/GameModeSettings.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SettingsFile.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "files/SaveFolder.h"
#include "frontend/GRankingManager.h"
#include "frontend/MainMenuScreen.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/TutorialHints.h"
#include "support/InputInjection.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"
#include "ui/DesignPixels.h"
#include "ui/ListItem.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuSprites.h"
#include "ui/ContextMenuManager.h"
#include "ui/TexButton.h"
#include "shell/Sprite.h"
#include "../ui/OverlayFixture.h"
#include "FrameChecks.h"

#include <memory>

class FrontEndFixture : public OverlayFixture {
protected:
    static constexpr u32 FrameMs = 300;

    void SetUp() override
    {
        OverlayFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        GameTexts::Instance()->LoadGroups();
        TutorialHints::Instance()->SetEnabled(0);
        // A player who has switched the hints off: no hint opens over the pages.
        ASSERT_TRUE(Ostrel::CreateFolders(SaveFolder()));
        ASSERT_TRUE(SettingsFile::Write(SaveFolder(), *GameModeSettings::Instance()));
        previousTimer_ = Ostrel::Engine::Instance().timer;
        Ostrel::Engine::Instance().timer = &timer_;
    }
    void TearDown() override
    {
        frameChecks_.reset();
        GameStateManager::DeleteInstance();
        GRankingManager::DeleteInstance();
        SaveGameManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
        TutorialHints::DeleteInstance();
        GameTexts::DeleteInstance();
        Ostrel::Engine::Instance().timer = previousTimer_;
        injector_.reset();
        OverlayFixture::TearDown();
    }

    // From here on every real frame is checked (FrameChecks.h): the map's pictures against the
    // game, and each frame shown from the renderer's kept picture against a fresh drawing.
    FrameChecks& SwitchOnFrameChecks()
    {
        frameChecks_ = std::make_unique<FrameChecks>(*screen, game);
        frameChecks_->On();
        return *frameChecks_;
    }

    // One frame of ms milliseconds through the game's update.
    void Tick(u32 ms = FrameMs)
    {
        clock_.Advance(ms);
        timer_.Update();
        game.Update();
    }

    // Real input from here on: SDL events through the platform's pump into a fresh game input
    // manager.
    testsupport::InputInjector& Injector()
    {
        if (!injector_) {
            injector_ = std::make_unique<testsupport::InputInjector>();
            EXPECT_TRUE(injector_->Ready());
            GInputManager::Instance()->Shutdown();
            GInputManager::DeleteInstance();
            GInputManager::Instance()->Init();
        }
        return *injector_;
    }
    // One engine frame with the real pump (and realFrameMs_, FrameMs unless a test slows the clock
    // down, on the test clock).
    void RealFrame()
    {
        clock_.Advance(realFrameMs_);
        EXPECT_TRUE(Injector().Frame(game));
        if (frameChecks_)
            frameChecks_->AfterFrame();
    }
    // The pointer moved onto the world point, one frame.
    void PointAtWorld(f32 x, f32 y)
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(x, y, px, py);
        Injector().MouseMove(px, py);
        RealFrame();
    }
    // A left click at the world point, as the player makes it: move, press, release, one frame each.
    void RealClick(f32 x, f32 y)
    {
        PointAtWorld(x, y);
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(x, y, px, py);
        Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_LEFT, px, py);
        RealFrame();
    }
    // Clicks option k of the open context menu.
    void ChooseMenuOption(u8 k)
    {
        const ContextMenu* menu = ContextMenuManager::Instance()->Top();
        ASSERT_NE(menu, nullptr);
        const SpriteGroup* bar = menu->Options().back()->Background();
        const f32 x = bar->X() + bar->Width() / 2.0f;
        const f32 y = menu->Y() + (static_cast<f32>(k) + 0.5f) * ContextMenuManager::RowHeight();
        RealClick(x, y);
    }
    static std::u16string MenuText(u8 k)
    {
        const ContextMenu* menu = ContextMenuManager::Instance()->Top();
        return menu && menu->Option(k) ? std::u16string(menu->Option(k)->Text()->GetText()) : std::u16string();
    }
    // The main menu, as the logo screen leaves it.
    MainMenuScreen* PushMenu()
    {
        auto* menu = new MainMenuScreen();
        menu->game = &game;
        GameStateManager::Instance()->Push(menu);
        return menu;
    }
    // Real clicks in the middle of a sprite, a menu button's face, a check box, a list row.
    void ClickFace(const Sprite* face)
    {
        const MenuSprites::Rect rect = MenuSprites::QuadRect(face);
        RealClick(rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f);
    }
    void ClickButtonFace(const MenuButton& button) { ClickFace(button.NormalSprite()); }
    void ClickBox(const MenuCheckbox& box) { RealClick(box.X() + Px(10), box.Y() + Py(10)); }
    void ClickRow(const ListItem& row) { RealClick(row.x + row.width / 2.0f, row.y + row.height / 2.0f); }
    // A campaign list's row: the first click chooses it, the second starts it.
    void ClickRowTwice(const ListItem& row)
    {
        ClickRow(row);
        ClickRow(row);
    }
    // The pointer moved onto the row, one frame.
    void PointAt(const ListItem& row) { PointAtWorld(row.x + row.width / 2.0f, row.y + row.height / 2.0f); }
    // Enter until no dialog is shown (at most ten times).
    void CloseDialogs()
    {
        for (int i = 0; i < 10 && RUSureDialog::Instance()->IsShown(); ++i)
            RealKey(SDL_SCANCODE_RETURN);
    }
    // The frame drawn now, kept in test-artifacts.
    void DrawScreenshot(const std::string& name)
    {
        game.Draw();
        screen->Renderer().EndFrame();
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    // A real click in the middle of the bottom menu's button.
    void ClickBottomButton(BottomMenu::Slot slot)
    {
        const TexButton& button = *BottomMenu::Instance()->Button(slot);
        const auto at = button.NormalSprite()->Shape()->GetPosition();
        RealClick(at.x + button.GetWidth() / 2.0f, at.y + button.GetHeight() / 2.0f);
    }
    void RealKey(SDL_Scancode key)
    {
        Injector().KeyDown(key);
        RealFrame();
        Injector().KeyUp(key);
        RealFrame();
    }

    // Where the save folder and settings.sav go.
    std::string SaveFolder() const { return documents_.Path() + "/My Games/VELTRUM Orvantis/"; }
    std::string SettingsPath() const { return SaveFolder() + "settings.sav"; }

    u32 realFrameMs_ = FrameMs;
    std::unique_ptr<FrameChecks> frameChecks_;
    testsupport::ScopedEnvironment noDisplay_{"DISPLAY", std::nullopt};
    testsupport::TempFolder documents_;
    testsupport::ScopedEnvironment documentsVariable_{"XDG_DOCUMENTS_DIR", documents_.Path()};
    Ostrel::ManualClock clock_;
    Ostrel::Timer timer_{&clock_};
    Ostrel::Timer* previousTimer_ = nullptr;
    Game game;
    std::unique_ptr<testsupport::InputInjector> injector_;
};
