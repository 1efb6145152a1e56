#pragma once
// The cost of moving an army: terrain by the army's slowest unit class; blocked hexes and cities
// cannot be entered, and armies let only their own nation and friends pass.
#include "campaign/CampaignIds.h"
#include "campaign/CostAlgorithm.h"
#include "campaign/UnitTypes.h"

#include <memory>

class Army;
class HexMap;

class ArmyMovementCostAlg : public CostAlgorithm {
public:
    ArmyMovementCostAlg(HexMap* map, UnitClass movementClass, NationId owner);

    // 255 off the map.
    u8 CostAt(u8 column, u8 row) override;
    u8 Cost(CampaignNode* node) override;
    u8 MinStepCost() override { return 2; }
    u8 TerrainCostAt(u8 column, u8 row) override;
    u8 TerrainCost(u32 terrain) override;
    bool CanEndOnBlocked(CampaignNode*) override { return false; }
    // The terrain cost of a hex without an army; with one, what the army's owner lets pass.
    virtual u8 CostWithOccupant(CampaignNode* node);

protected:
    HexMap* map_;
    UnitClass movementClass_;
    NationId owner_;
};

// Like its base, but a search may end on a hex holding a city or an army: the targets of attacks
// and merges.
class ArmyInteractionCostAlg : public ArmyMovementCostAlg {
public:
    using ArmyMovementCostAlg::ArmyMovementCostAlg;
    bool CanEndOnBlocked(CampaignNode* node) override;
};

// Like its base, but no army lets anyone pass: the computer players' long searches.
class AIArmyAStarPenaltyCostAlg : public ArmyMovementCostAlg {
public:
    using ArmyMovementCostAlg::ArmyMovementCostAlg;
    u8 CostWithOccupant(CampaignNode* node) override;
};

// A new algorithm for the army: its map, slowest unit class and owner.
std::unique_ptr<ArmyMovementCostAlg> MakeMovementCostAlg(HexMap* map, Army* army);
