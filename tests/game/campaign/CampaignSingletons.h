#pragma once
// The campaign's singletons that a test's rules, campaign or screens made, deleted in one place
// so that the next test starts from none.
#include "ai/AIManager.h"
#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignManagers.h"

namespace testsupport {

inline void DeleteCampaignSingletons()
{
    BattleGroundTemplates::DeleteInstance();
    CitiesManager::DeleteInstance();
    ArmiesManager::DeleteInstance();
    PlayersManager::DeleteInstance();
    AIManager::DeleteInstance();
}

} // namespace testsupport
