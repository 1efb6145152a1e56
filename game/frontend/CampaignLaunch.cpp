#include "frontend/CampaignLaunch.h"

#include "campaign/GameModeSettings.h"
#include "screens/CampaignMapScreen.h"
#include "shell/GAtlasManager.h"
#include "shell/GameStateManager.h"
#include "ui/BusyStateNotifier.h"

namespace {
constexpr u16 LoadingIcon = 16;
} // namespace

void CampaignLaunch::Request()
{
    BusyStateNotifier::Instance()->Show(u"Loading...",
                                        GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, LoadingIcon, 0));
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
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetGameMode(gameMode);
    GameStateManager::Instance()->Push(
        new CampaignMapScreen(GameModeSettings::CampaignDataName(settings->CampaignId()), false));
}
