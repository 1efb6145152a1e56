#pragma once
// A campaign started on the real map screen over the main menu, as a player starts it: the first
// nation taken on the card and the briefing closed, in a real window with real input. Helpers
// click the middle of a sprite and keep screenshots.
#include "CampaignMapFixture.h"
#include "battle/ComputerTurnFlag.h"
#include "frontend/MainMenuScreen.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"
#include "screens/ScrollMode.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"
#include "ui/BusyStateNotifier.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

class CampaignMapPanelsFixture : public CampaignMapFixture {
protected:
    // The smallest built campaign with four or more nations.
    static constexpr u32 Campaign = 11;

    CampaignMapPanelsFixture() : CampaignMapFixture(Campaign) {}

    // The map over the main menu, its nation chosen and its briefing read.
    void StartCampaign(u32 campaign = Campaign)
    {
        GameStateManager::Instance()->Push(new MainMenuScreen());
        GameModeSettings::Instance()->SetAutosave(false);
        GameModeSettings::Instance()->SetCampaignId(campaign);
        map_ = new CampaignMapScreen(GameModeSettings::CampaignDataName(campaign));
        map_->SetFileSystem(&built_);
        GameStateManager::Instance()->Push(map_);
        RealFrame();
        ASSERT_TRUE(map_->Error().empty()) << map_->Error();
        while (RUSureDialog::Instance()->IsShown())
            RealKey(SDL_SCANCODE_RETURN);
        ASSERT_NE(map_->CurrentPlayer(), nullptr);
        for (int frame = 0; frame < 200 && map_->Scroller()->IsMoving(); ++frame)
            RealFrame();
    }
    // The middle of a sprite's quad as drawn, in pixels.
    void MiddleOf(const Sprite* sprite, i32& px, i32& py) const
    {
        const auto& shape = sprite->Shape();
        const Ostrel::Vector2 at = shape->GetPosition();
        screen->WorldToPixel(at.x + 0.5f * shape->Width() * shape->GetScale().x,
                             at.y + 0.5f * shape->Height() * shape->GetScale().y, px, py);
    }
    // The left button pressed and released at the pixel, a frame each.
    void PressAndRelease(i32 px, i32 py)
    {
        Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_LEFT, px, py);
        RealFrame();
    }
    void ClickSprite(const Sprite* sprite)
    {
        i32 px = 0, py = 0;
        MiddleOf(sprite, px, py);
        Injector().MouseMove(px, py);
        RealFrame();
        PressAndRelease(px, py);
    }
    void Screenshot(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    u32 EffectsOf(SoundEffectId id) const { return static_cast<u32>(std::count(effects.begin(), effects.end(), id)); }

    CampaignMapScreen* map_ = nullptr;
};
