#pragma once
// What entering a campaign hex costs, as the path searches ask it. 255 means impassable.
#include "core/Types.h"

class CampaignNode;

class CostAlgorithm {
public:
    static constexpr u8 Impassable = 255;

    virtual ~CostAlgorithm() = default;
    virtual u8 CostAt(u8 column, u8 row) = 0;
    virtual u8 Cost(CampaignNode* node) = 0;
    // The smallest cost any step can have.
    virtual u8 MinStepCost() = 0;
    virtual u8 TerrainCostAt(u8 column, u8 row) = 0;
    virtual u8 TerrainCost(u32 terrain) = 0;
    // Whether a search may end on this hex although it is impassable.
    virtual bool CanEndOnBlocked(CampaignNode* node) = 0;
};

// One cost for every hex: plain hex distances.
class ConstCostAlg : public CostAlgorithm {
public:
    explicit ConstCostAlg(u8 cost) : cost_(cost) {}
    u8 CostAt(u8, u8) override { return cost_; }
    u8 Cost(CampaignNode*) override { return cost_; }
    u8 MinStepCost() override { return cost_; }
    u8 TerrainCostAt(u8, u8) override { return cost_; }
    u8 TerrainCost(u32) override { return cost_; }
    bool CanEndOnBlocked(CampaignNode*) override { return false; }

private:
    u8 cost_;
};
