/*
 * Lends two armies to a pushed management screen and tidies up once it is gone. SetUp must come
 * before Enter, which dereferences the second army. Resume removes emptied armies, checks the
 * owner's remaining moves and returns to the default mode, while Leave only returns and forgets.
 */
#include "screens/MergeArmiesMode.h"

#include "campaign/CampaignManagers.h"
#include "screens/ArmiesManagementScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "ui/GameStateManager.h"

void MergeArmiesMode::SetUp(Army* first, Army* second, bool isGarrison)
{
    first_ = first;
    second_ = second;
    isGarrison_ = isGarrison ? 1 : 0;
}

UnitTypeId MergeArmiesMode::RecruitPreviewType(const Army& second)
{
    const City* city = CitiesManager::Instance()->FindCity(second.Position(), second.Owner());
    if (city && city->HasTask() && city->Task() == RecruitmentTask && city->GarrisonSize() < City::GarrisonLimit)
        return city->TaskUnit();
    return UnitTypes::Empty;
}

void MergeArmiesMode::Enter()
{
    GameStateManager::Instance()->Push(new ArmiesManagementScreen(
        ArmiesManagementScreen::Setup{.left = first_,
                                      .right = second_,
                                      .formsNewArmy = isGarrison_ != 0,
                                      .isMerge = true,
                                      .recruitType = RecruitPreviewType(*second_)}));
}

void MergeArmiesMode::Resume()
{
    // Forget clears both pointers, so a Resume that follows it does nothing.
    if (!first_ || !second_)
        return;
    // Read before an emptied army is deleted.
    const NationId owner = first_->Owner();
    for (Army* army : {first_, second_}) {
        // A garrison stays even when empty. Both armies are tested, so each field army without
        // units goes.
        if (!army->IsGarrison() && !army->HasUnits()) {
            ArmiesManager::Instance()->RemoveArmy(army);
            controller_->RedrawMinimap();
        }
    }
    controller_->CheckAllMovesDone(owner);
    controller_->ToDefaultMode();
    Forget();
}

void MergeArmiesMode::Leave()
{
    controller_->ToDefaultMode();
    Forget();
}

void MergeArmiesMode::Forget()
{
    first_ = nullptr;
    second_ = nullptr;
    isGarrison_ = 0;
}
