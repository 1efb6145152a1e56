/*
 * Prices a hex for path searches in stages: blocked hexes and cities are refused, terrain sets a
 * base cost, and an army standing there may change it. The derived classes each replace one
 * decision, where a search may end or how an occupied hex is priced, and keep the other stages.
 */
#include "campaign/ArmyMovementCostAlg.h"

#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"
#include "campaign/ICampaignAI.h"
#include "campaign/PlayersManager.h"

#include <array>

namespace {
// The smallest cost in the table is 2, which MinStepCost returns; change them together.
constexpr u32 TerrainKinds = 5;
// Terrain kind by movement class 0..4; kind 5 and above is impassable.
constexpr std::array<std::array<u8, 5>, TerrainKinds> TerrainCosts = {{
    {2, 2, 2, 2, 2},
    {3, 3, 3, 3, 3},
    {3, 4, 4, 8, 3},
    {3, 3, 3, 8, 2},
    {4, 4, 4, 8, 4},
}};
// Classes outside 0..4 are priced as class 1.
constexpr UnitClass FallbackClass = 1;
} // namespace

ArmyMovementCostAlg::ArmyMovementCostAlg(HexMap* map, UnitClass movementClass, NationId owner)
    : map_(map), movementClass_(movementClass), owner_(owner)
{
}

u8 ArmyMovementCostAlg::CostAt(u8 column, u8 row)
{
    CampaignNode* node = map_->HexAt(column, row);
    return node ? Cost(node) : Impassable;
}

u8 ArmyMovementCostAlg::Cost(CampaignNode* node)
{
    if (node->IsBlocked() || node->city)
        return Impassable;
    return CostWithOccupant(node);
}

u8 ArmyMovementCostAlg::TerrainCostAt(u8 column, u8 row)
{
    const CampaignNode* node = map_->HexAt(column, row);
    return node ? TerrainCost(node->terrain) : Impassable;
}

u8 ArmyMovementCostAlg::TerrainCost(u32 terrain)
{
    if (terrain >= TerrainKinds)
        return Impassable;
    // On terrain 2, class 3 pays 8, while class 100, an army without units, is priced as class 1
    // and pays 4.
    const UnitClass unitClass = movementClass_ < 5 ? movementClass_ : FallbackClass;
    return TerrainCosts[terrain][unitClass];
}

u8 ArmyMovementCostAlg::CostWithOccupant(CampaignNode* node)
{
    const u8 terrain = TerrainCost(node->terrain);
    if (!node->army)
        return terrain;
    const PlayerIndex mover = static_cast<PlayerIndex>(PlayersManager::Instance()->IndexOfNation(owner_));
    // The terrain cost is passed along, so the answer can depend on it as well as on the two
    // nations.
    return ICampaignAI::Get()->CostThroughArmy(terrain, mover, node->army);
}

bool ArmyInteractionCostAlg::CanEndOnBlocked(CampaignNode* node)
{
    return node->army || CitiesManager::Instance()->FindCity(node->coord, NoNation);
}

u8 AIArmyAStarPenaltyCostAlg::CostWithOccupant(CampaignNode* node)
{
    return node->army ? Impassable : TerrainCost(node->terrain);
}

std::unique_ptr<ArmyMovementCostAlg> MakeMovementCostAlg(HexMap* map, Army* army)
{
    // The class is read once, so make a new algorithm after the army's units change.
    return std::make_unique<ArmyMovementCostAlg>(map, army->SlowestUnitClass(), army->Owner());
}
