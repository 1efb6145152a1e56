/*
 * Carries out a move-and-merge order in one go: Begin stores the order, lights the approach hexes
 * and passes the first one to Act. Act finds who waits at the first target hex, and MoveAndMerge
 * walks there, merges and returns the map to idle. The order lives in the members only until
 * Reset, so anything needed afterwards is copied out first.
 */
#include "screens/AttackPositionInteractionMode.h"

#include "campaign/ArmyCommands.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreen.h"

// The approach must not be empty, as its first hex is read unchecked.
void AttackPositionInteractionMode::Begin(std::vector<HexCoord> approach, ReachSet reach,
                                          std::vector<HexCoord> targets, Army* army, bool mergeAll)
{
    approach_ = std::move(approach);
    reach_ = std::move(reach);
    targets_ = std::move(targets);
    army_ = army;
    mergeAll_ = mergeAll;
    HexMap* map = logics_->Screen()->GetHexMap();
    // Lighting comes before Act, which cancels on a hex that is not highlighted.
    map->HighlightReachable(StepsAt(approach_), nullptr);
    CampaignNode* first = map->HexAtCoord(approach_.front());
    logics_->Screen()->SelectHex(first);
    // The approach is always taken at once: the first hex offered.
    Act(first, true);
}

void AttackPositionInteractionMode::Act(CampaignNode* hex, bool)
{
    if (!hex || !army_)
        return;
    if (!hex->HasFlag(CampaignNodeFlag::Highlighted) || targets_.empty()) {
        Cancel();
        return;
    }
    CampaignNode* target = logics_->Screen()->GetHexMap()->HexAtCoord(targets_.front());
    if (!target)
        return;
    // The city is tried before the army, so on a hex with both the garrison is the partner. With
    // neither, nothing happens.
    if (City* city = CitiesManager::Instance()->FindCity(target->coord, NoNation))
        MoveAndMerge(hex, city->Garrison(), true);
    else if (target->army)
        MoveAndMerge(hex, target->army, false);
}

void AttackPositionInteractionMode::MoveAndMerge(CampaignNode* hex, Army* target, bool isGarrison)
{
    CampaignMapScreen* screen = logics_->Screen();
    ArmyCommandsImpl* commands = screen->Commands();
    const HexCoord to = hex->coord;
    // The merge depends on the move succeeding; the order ends either way.
    if (commands->MoveArmyWithin(screen->GetHexMap(), army_, &to, reach_))
        commands->Merge(army_, target, isGarrison ? 1 : 0, mergeAll_ ? 1 : 0);
    Reset();
    logics_->ResetInteraction(nullptr);
}

void AttackPositionInteractionMode::Reset()
{
    logics_->Screen()->GetHexMap()->ClearHighlights();
    reach_.clear();
    approach_.clear();
    targets_.clear();
    army_ = nullptr;
    mergeAll_ = false;
}

void AttackPositionInteractionMode::Cancel()
{
    // Kept aside because Reset clears the member, and the army's position is still needed to
    // select it again.
    Army* army = army_;
    Reset();
    CampaignNode* hex = army ? logics_->Screen()->GetHexMap()->HexAtCoord(army->Position()) : nullptr;
    if (hex)
        logics_->InteractWithArmyAt(hex, false, 0);
    else
        logics_->ResetInteraction(nullptr);
}
