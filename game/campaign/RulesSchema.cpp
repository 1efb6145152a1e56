#include "campaign/RulesSchema.h"

#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignManagers.h"

bool LoadRulesSchema()
{
    // The managers the schema fills, created in this order.
    BattleGroundTemplates::Instance();
    ArmiesManager::Instance();
    CitiesManager::Instance();
    return false;
}
