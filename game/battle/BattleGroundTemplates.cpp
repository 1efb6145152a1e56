#include "battle/BattleGroundTemplates.h"

#include "battle/BattleGroundCreator.h"

void BattleGroundTemplates::Add(u32 campaignTerrain, std::unique_ptr<BattleGroundTemplate> battleGroundTemplate)
{
    templates_.try_emplace(campaignTerrain, std::move(battleGroundTemplate));
}

const BattleGroundTemplate* BattleGroundTemplates::Find(u32 campaignTerrain) const
{
    const auto found = templates_.find(campaignTerrain);
    return found == templates_.end() ? nullptr : found->second.get();
}

void BattleGroundTemplates::Clear()
{
    hexMap_ = nullptr;
    templates_.clear();
}
