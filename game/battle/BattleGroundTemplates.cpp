/*
 * Follows a battle's coordinate to its hex, the hex's terrain and that terrain's template, giving
 * up with null at the first lookup that fails; the creator gets a pointer to the template, which
 * stays owned here.
 */
#include "battle/BattleGroundTemplates.h"

#include "battle/BattleGroundCreator.h"
#include "campaign/HexMap.h"

void BattleGroundTemplates::Add(u32 campaignTerrain, std::unique_ptr<BattleGroundTemplate> battleGroundTemplate)
{
    // try_emplace does not move from its argument when the key exists, so the parameter still owns
    // the duplicate.
    templates_.try_emplace(campaignTerrain, std::move(battleGroundTemplate));
}

const BattleGroundTemplate* BattleGroundTemplates::Find(u32 campaignTerrain) const
{
    const auto found = templates_.find(campaignTerrain);
    return found == templates_.end() ? nullptr : found->second.get();
}

std::unique_ptr<BattleGroundCreator> BattleGroundTemplates::MakeCreator(const HexCoord* coord) const
{
    if (!hexMap_ || !coord)
        return nullptr;
    const CampaignNode* hex = hexMap_->HexAtCoord(*coord);
    if (!hex)
        return nullptr;
    const BattleGroundTemplate* battleGroundTemplate = Find(hex->terrain);
    if (!battleGroundTemplate)
        return nullptr;
    return std::make_unique<GeneratedBattleGroundCreator>(battleGroundTemplate);
}

void BattleGroundTemplates::Clear()
{
    hexMap_ = nullptr;
    templates_.clear();
}
