#pragma once
// The campaign map screen as a player meets it: pushed on the real screen stack over the main
// menu (with pages between when a test wants them), in a real window, driven by real key and
// pointer events, on the smallest built campaign with four or more nations. Helpers start a
// campaign the way a player does (the nation card, then the briefing), let the view rest, pass
// the computers' turns and count the cards the screen raised.
// Opens windows on the shared X display.
#include "CampaignMapFixture.h"
#include "CampaignMapPlay.h"
#include "game/frontend/StandInPage.h"
#include "battle/ComputerTurnFlag.h"
#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"
#include "frontend/MainMenuScreen.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"
#include "screens/ScrollMode.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"
#include "ui/BusyStateNotifier.h"
#include "ui/ChooseHumanPlayerCard.h"
#include "ui/MenuSprites.h"
#include "ui/RUSureDialog.h"
#include "ui/TexButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mapscreentest {

// The smallest built campaign with four or more nations.
constexpr u32 Campaign = 11;

// A screen between the main menu and the map (a set-up page, the slots).
using PageBetween = StandInPage;

class CampaignMapScreenFixture : public CampaignMapFixture {
protected:
    CampaignMapScreenFixture() : CampaignMapFixture(Campaign) {}
    static GameModeSettings* Settings() { return GameModeSettings::Instance(); }
    static RUSureDialog* Dialog() { return RUSureDialog::Instance(); }
    static GameStateManager* Stack() { return GameStateManager::Instance(); }

    // The main menu, the given number of pages, then the map screen of the data name.
    void PushMap(u32 pagesBetween = 0, const std::string& dataName = GameModeSettings::CampaignDataName(Campaign),
                 Ostrel::FilesystemManager* files = nullptr)
    {
        Stack()->Push(new MainMenuScreen());
        // The menu reads settings.sav (autosave on); the test's choice comes after.
        Settings()->SetAutosave(autosave_);
        if (hintsOn_) {
            TutorialHints::Instance()->SetEnabled(1);
            TutorialHints::Instance()->ResetShown();
        }
        for (u32 i = 0; i < pagesBetween; ++i)
            Stack()->Push(new PageBetween());
        map_ = new CampaignMapScreen(dataName);
        map_->SetFileSystem(files ? files : &built_);
        Stack()->Push(map_);
        RealFrame();
    }
    // The map screen of the data name opened from a save slot (as the slots page pushes it).
    void PushContinued(u8 slot)
    {
        Settings()->SetLoadingSavedGame(true);
        Settings()->SetCurrentSlot(slot);
        map_ = new CampaignMapScreen(GameModeSettings::CampaignDataName(Campaign), true);
        map_->SetFileSystem(&built_);
        Stack()->Push(map_);
        Settings()->SetLoadingSavedGame(false);
        RealFrame();
    }
    // Pushes the map, takes the first nation on the player card and closes the briefing.
    void StartCampaign()
    {
        PushMap();
        ASSERT_TRUE(map_->Error().empty()) << map_->Error();
        ASSERT_TRUE(Dialog()->IsShown());
        ASSERT_NE(dynamic_cast<ChooseHumanPlayerCard*>(Dialog()->OpenCard()), nullptr) << "the nation is asked first";
        Screenshot("campaign_map_screen_choose.png");
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_NE(map_->CurrentPlayer(), nullptr);
        ASSERT_TRUE(PlayersManager::Instance()->IsHumanIndex(map_->CurrentPlayer()->Index()));
        ASSERT_TRUE(Dialog()->IsShown()) << "the briefing";
        Screenshot("campaign_map_screen_briefing.png");
        EXPECT_LT(GreyShare(), 0.25) << "the world picture lies under the briefing";
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_FALSE(Dialog()->IsShown());
        Rest();
    }
    // The share of a 32-pixel grid over the last frame that is grey (no colour): the cleared
    // screen, dimmed or not, where the world picture is missing.
    f64 GreyShare() const
    {
        u32 grey = 0, samples = 0;
        for (i32 y = 16; y < static_cast<i32>(screenHeight); y += 32) {
            for (i32 x = 16; x < 1024; x += 32, ++samples) {
                const Ostrel::Colour c = screen->FramePixel(x, y);
                grey += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 4 ? 1 : 0;
            }
        }
        return static_cast<f64>(grey) / samples;
    }
    // Frames until the view rests.
    void Rest()
    {
        for (int frame = 0; frame < 200 && map_->Scroller()->IsMoving(); ++frame)
            RealFrame();
    }
    void Hold(SDL_Scancode key, int frames)
    {
        Injector().KeyDown(key);
        for (int frame = 0; frame < frames; ++frame)
            RealFrame();
        Injector().KeyUp(key);
        RealFrame();
    }
    u32 CardsSaying(const std::u16string& text) const { return recorder_.CardsSaying(text); }
    static std::u16string Message(u32 id) { return GameTexts::Instance()->MessageText(id); }
    void Screenshot(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    // The middle of the hex on screen, in world units.
    static Ostrel::Vector2 MiddleOf(const CampaignNode& hex)
    {
        Ostrel::Vector2 at;
        hex.ScreenPosition(at);
        return at + Ostrel::Vector2{MenuSprites::PlainX(38), MenuSprites::PlainY(44)};
    }
    void PixelOf(Ostrel::Vector2 at, i32& px, i32& py) const { screen->WorldToPixel(at.x, at.y, px, py); }
    // Frames until a human's turn has come back (at most 400).
    void PassComputerTurns()
    {
        campaignplay::PassComputerTurns(*map_, [this] { RealFrame(); });
    }

    // A real click in the middle of the button.
    void ClickButton(const TexButton* button)
    {
        ASSERT_NE(button->NormalSprite(), nullptr);
        const Ostrel::Vector2 at = button->NormalSprite()->Shape()->GetPosition();
        RealClick(at.x + button->GetWidth() / 2.0f, at.y + button->GetHeight() / 2.0f);
    }

    CampaignMapScreen* map_ = nullptr;
    bool autosave_ = false;
    // The tutorial hints on, every one unseen, from the map on (the menu reads them off).
    bool hintsOn_ = false;
};

} // namespace mapscreentest
