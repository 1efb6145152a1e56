/*
 * Shows one army on a pushed spy screen and then chooses where the map goes next. SetUp comes
 * first, since Enter passes on what it stored.
 */
#include "screens/PeekArmiesMode.h"

#include "screens/ArmyActions.h"
#include "campaign/CampaignManagers.h"
#include "screens/ArmiesSpyScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "ui/GameStateManager.h"

void PeekArmiesMode::SetUp(Army* army, bool returnToCity)
{
    army_ = army;
    returnToCity_ = returnToCity ? 1 : 0;
}

void PeekArmiesMode::Enter() { GameStateManager::Instance()->Push(new ArmiesSpyScreen(army_, returnToCity_)); }

void PeekArmiesMode::Resume()
{
    // The search passes NoNation instead of the army's owner. When no city is found the map falls
    // back to the default mode.
    City* city = returnToCity_ && army_ ? CitiesManager::Instance()->FindCity(army_->Position(), NoNation) : nullptr;
    if (city)
        controller_->QueueAction(std::make_unique<SetCityModeAction>(city, controller_, 1));
    else
        controller_->ToDefaultMode();
    army_ = nullptr;
    returnToCity_ = 0;
}

void PeekArmiesMode::Leave()
{
    controller_->ToDefaultMode();
    army_ = nullptr;
    returnToCity_ = 0;
}
