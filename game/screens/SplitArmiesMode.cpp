/*
 * Runs one split from setup to cleanup. SetUp creates the receiving army and notes the source's
 * movement, Enter puts both on the management screen, and Resume then looks at the new army to
 * choose between placement, a return to the city and normal play. Resume and Leave finish by
 * calling Finish, so no armies are held between splits.
 */
#include "screens/SplitArmiesMode.h"

#include "screens/ArmyActions.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "screens/ArmiesManagementScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "ui/GameStateManager.h"

SplitArmiesMode::SplitArmiesMode(CampaignMapScreenController* controller) : controller_(controller) {}

SplitArmiesMode::~SplitArmiesMode() = default;

void SplitArmiesMode::SetUp(Army* source, bool fromCity)
{
    source_ = source;
    newArmy_ = std::make_unique<Army>(source->Owner(), false, 0);
    fromCity_ = fromCity ? 1 : 0;
    splitDone_ = 0;
    sourceMovement_ = source->movementLeft;
}

void SplitArmiesMode::Enter()
{
    GameStateManager::Instance()->Push(new ArmiesManagementScreen(ArmiesManagementScreen::Setup{
        .left = source_, .right = newArmy_.get(), .formsNewArmy = fromCity_ != 0, .splitMode = this}));
}

void SplitArmiesMode::Resume()
{
    // Finish clears source_, so a Resume without a new SetUp does nothing.
    if (!source_)
        return;
    const HexCoord hex = source_->Position();
    // newArmy_ exists from SetUp on, so HasUnits has to tell whether anything was moved into it.
    if (newArmy_ && newArmy_->HasUnits()) {
        splitDone_ = 1;
        // Both armies have spent their turn; a cancelled placement gives the source back the
        // movement it had before the split.
        newArmy_->ClearMovementPoints();
        // A source in a city keeps its movement points; only the new army is spent.
        if (!fromCity_)
            source_->ClearMovementPoints();
        controller_->ToArmyPositioningMode(std::move(newArmy_), hex, sourceMovement_);
    } else if (fromCity_ && GameModeSettings::Instance()->CityManagement() && !GameModeSettings::Instance()->SpecialRules()) {
        controller_->QueueAction(
            std::make_unique<SetCityModeAction>(CitiesManager::Instance()->FindCity(hex, NoNation), controller_, 0));
    } else {
        controller_->ToDefaultMode();
        controller_->CheckAllMovesDone(source_->Owner());
    }
    // Comes after the hand-over, because Finish may remove the source and zeroes the remembered
    // movement.
    Finish();
}

void SplitArmiesMode::Leave()
{
    controller_->ToDefaultMode();
    Finish();
}

void SplitArmiesMode::Finish()
{
    // A garrison is kept even without units.
    if (source_ && !source_->IsGarrison() && !source_->HasUnits()) {
        ArmiesManager::Instance()->RemoveArmy(source_);
        controller_->RedrawMinimap();
    }
    source_ = nullptr;
    newArmy_.reset();
    fromCity_ = 0;
    sourceMovement_ = 0;
}
