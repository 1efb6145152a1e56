/*
 * Spreads a campaign start over several updates with a small state that Request sets and Update
 * advances.
 */
#include "frontend/CampaignLaunch.h"

#include "campaign/GameModeSettings.h"
#include "frontend/SlotSelectionScreen.h"
#include "screens/CampaignMapScreen.h"
#include "ui/GameStateManager.h"

void CampaignLaunch::Request()
{
    SlotSelectionScreen::ShowLoadingNotice();
    state_ = Requested;
}

void CampaignLaunch::Update(u32 gameMode)
{
    if (state_ == Requested) {
        state_ = Pushing;
        return;
    }
    if (state_ != Pushing)
        return;
    // The campaign id is read only now, so the settings must still hold the page's choice.
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetGameMode(gameMode);
    GameStateManager::Instance()->Push(
        new CampaignMapScreen(GameModeSettings::CampaignDataName(settings->CampaignId()), false));
}
