#pragma once
// The move-and-merge order: the army walks to the first free hex offered next to the target (an
// own army or city) and merges with it there, every unit at once with mergeAll, else on the
// armies management screen. The order is carried out as soon as the mode begins.
#include "campaign/HexCoord.h"
#include "campaign/PathFinder.h"
#include "screens/CampaignInteractionMode.h"

#include <vector>

class Army;
class CampaignInteractionsLogicsManager;

class AttackPositionInteractionMode : public CampaignInteractionMode {
public:
    explicit AttackPositionInteractionMode(CampaignInteractionsLogicsManager* logics) : logics_(logics) {}
    void Begin(std::vector<HexCoord> approach, ReachSet reach, std::vector<HexCoord> targets, Army* army,
               bool mergeAll);
    void Act(CampaignNode* hex, bool primary) override;
    // The army is selected again.
    void Cancel() override;
    // Forgets the order and the lit hexes, selecting nothing.
    void Reset();

private:
    void MoveAndMerge(CampaignNode* hex, Army* target, bool isGarrison);

    CampaignInteractionsLogicsManager* logics_;
    Army* army_ = nullptr;
    bool mergeAll_ = false;
    std::vector<HexCoord> approach_;
    std::vector<HexCoord> targets_;
    ReachSet reach_;
};
