#include "screens/CityManagementMode.h"

#include "ai/AIManager.h"
#include "campaign/ArmyActions.h"
#include "campaign/CampaignManagers.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/CityScreen.h"
#include "screens/MapMessageCard.h"
#include "shell/GameStateManager.h"

void CityManagementMode::SetUp(City* city, bool viewOnlyFlag)
{
    city_ = city;
    viewOnly = viewOnlyFlag ? 1 : 0;
}

void CityManagementMode::Enter()
{
    GameStateManager::Instance()->Push(new CityScreen(city_, this, viewOnly, controller_));
}

void CityManagementMode::Resume()
{
    City* city = city_;
    if (!city)
        return;
    bool centre = true;
    if (sortieRequested) {
        centre = !Sortie();
    } else if (peekRequested) {
        controller_->QueueAction(std::make_unique<GoToGarrisonAction>(city, controller_, true));
    } else if (closeRequested) {
        controller_->ToDefaultMode();
        controller_->CheckAllMovesDone(city->Owner());
    } else {
        controller_->QueueAction(std::make_unique<GoToGarrisonAction>(city, controller_, false));
    }
    if (centre)
        controller_->CentreOnHex(city->Hex());
    Reset();
}

bool CityManagementMode::Sortie()
{
    Army* garrison = city_->Garrison();
    // A garrison leaves only when its owner may lead one more army; otherwise it stays put.
    if (!ArmiesManager::Instance()->CanCreateArmy(city_->Owner())) {
        ShowMessageCard(ArmyCapMessage, 0);
        controller_->ToDefaultMode();
        return false;
    }
    auto army = std::make_unique<Army>(city_->Owner(), false, 0);
    for (std::unique_ptr<UnitLite>& unit : garrison->ClearUnits())
        army->AddUnit(std::move(unit), true);
    garrison->RecomputeMovement();
    AIManager::Instance()->OnGarrisonChanged(garrison);
    city_->RefreshMapSprites();
    army->StartTurnIf(city_->IsVisitable());
    controller_->ToArmyPositioningMode(std::move(army), city_->Hex());
    controller_->RedrawMinimap();
    return true;
}

void CityManagementMode::Leave()
{
    controller_->ToDefaultMode();
    if (city_)
        controller_->CentreOnHex(city_->Hex());
    Reset();
}

void CityManagementMode::Reset()
{
    city_ = nullptr;
    closeRequested = 1;
    peekRequested = 0;
    sortieRequested = 0;
}
