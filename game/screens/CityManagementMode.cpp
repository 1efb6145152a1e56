/*
 * Opens the city screen and, once it is gone, acts on the requests the player left in the flags.
 * SetUp names the city, Enter pushes the screen with this object as its CityAction, the screen
 * raises flags through that interface, and Resume reads them and resets them for the next visit.
 * LeadGarrisonOut stands apart from this cycle and needs no mode, so the map's city menu uses it
 * directly.
 */
#include "screens/CityManagementMode.h"

#include "ai/AIManager.h"
#include "screens/ArmyActions.h"
#include "campaign/CampaignManagers.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/CityScreen.h"
#include "screens/MapMessageCard.h"
#include "ui/GameStateManager.h"

void CityManagementMode::SetUp(City* city, bool viewOnlyFlag)
{
    city_ = city;
    viewOnly = viewOnlyFlag ? 1 : 0;
}

void CityManagementMode::Enter()
{
    GameStateManager::Instance()->Push(new CityScreen(city_, this, viewOnly, controller_));
}

// One request is served, in this order: sortie, peek, close, split. A split has no flag of its
// own; it is the case left when closeRequested has been cleared.
void CityManagementMode::Resume()
{
    City* city = city_;
    if (!city)
        return;
    bool centre = true;
    if (sortieRequested) {
        // After a successful sortie the view is left alone, because the map is now in army
        // positioning mode. A refused sortie centres on the city as usual.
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
    // A garrison leaves only when its owner may lead one more army; otherwise it stays put.
    if (!ArmiesManager::Instance()->CanCreateArmy(city_->Owner())) {
        ShowMessageCard(ArmyCapMessage, 0);
        controller_->ToDefaultMode();
        return false;
    }
    LeadGarrisonOut(*city_, *controller_);
    return true;
}

void CityManagementMode::LeadGarrisonOut(City& city, CampaignMapScreenController& controller, std::string name)
{
    Army* garrison = city.Garrison();
    auto army = std::make_unique<Army>(city.Owner(), false, 0);
    if (!name.empty())
        army->SetName(std::move(name));
    // Ownership of each unit moves to the new army; the garrison object stays with the city,
    // empty.
    for (std::unique_ptr<UnitLite>& unit : garrison->ClearUnits())
        army->AddUnit(std::move(unit), true);
    // Needs the emptied garrison, as do the computer players' update and the map sprites below.
    garrison->RecomputeMovement();
    // The emptied garrison changes the city's danger and defence for the computer players.
    AIManager::Instance()->OnGarrisonChanged(garrison);
    city.RefreshMapSprites();
    army->StartTurnIf(city.IsVisitable());
    // The army is handed over here, so nothing may touch it afterwards.
    controller.ToArmyPositioningMode(std::move(army), city.Hex());
    controller.RedrawMinimap();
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
    // Closing is the default outcome, so a screen that leaves without any request leads back to
    // the map.
    closeRequested = 1;
    peekRequested = 0;
    sortieRequested = 0;
}
