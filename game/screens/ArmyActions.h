/*
 * Each class stores what its order needs, so the order can run after the code that queued it has
 * returned. Start does the work and IsDone tells whether it is over; the walk asks the map, the
 * others answer true at once. Hexes, paths and lists of hexes are kept as copies, while armies,
 * cities and screen objects are plain pointers that the action does not own.
 */
#pragma once
// The campaign actions the army orders queue on the map screen. None of them ends the turn.
#include "campaign/HexCoord.h"
#include "campaign/PathFinder.h"
#include "screens/CampaignAction.h"

#include <vector>

class Army;
class CampaignInteractionsLogicsManager;
class CampaignMapScreen;
class CampaignMapScreenController;
class City;
class HexMap;
class MapScroller;

// Scrolls to the target on its first start; resolves the attack on the second.
class AttackAction : public CampaignAction {
public:
    AttackAction(HexMap* map, Army* attacker, HexCoord target, CampaignMapScreenController* controller,
                 MapScroller* scroller, CampaignMapScreen* screen)
        : map_(map), attacker_(attacker), target_(target), controller_(controller), scroller_(scroller), screen_(screen)
    {
    }
    bool IsDone() override { return true; }
    bool Start() override;

private:
    HexMap* map_;
    Army* attacker_;
    HexCoord target_;
    CampaignMapScreenController* controller_;
    // May be null, in which case the attack does not scroll.
    MapScroller* scroller_;
    // 0 until the first start has scrolled, then 1 for good, so one object serves one attack.
    u8 stage_ = 0;
    CampaignMapScreen* screen_;
};

// Asks the city for its garrison when it starts, not when it is queued.
class GoToGarrisonAction : public CampaignAction {
public:
    GoToGarrisonAction(City* city, CampaignMapScreenController* controller, bool peek)
        : city_(city), controller_(controller), peek_(peek)
    {
    }
    bool IsDone() override { return true; }
    bool Start() override;

private:
    City* city_;
    CampaignMapScreenController* controller_;
    bool peek_;
};

// Units go from a_ to b_; an immediate merge removes a_ if that empties it.
class MergeAction : public CampaignAction {
public:
    MergeAction(Army* a, Army* b, u8 mode, u8 immediate, CampaignMapScreenController* controller, HexMap* map)
        : a_(a), b_(b), mode_(mode), immediate_(immediate), controller_(controller), map_(map)
    {
    }
    bool IsDone() override { return true; }
    bool Start() override;

private:
    Army* a_;
    Army* b_;
    // Read when the merge screen opens; an immediate merge ignores it.
    u8 mode_;
    u8 immediate_;
    CampaignMapScreenController* controller_;
    HexMap* map_;
};

// Done when the map has no walking army.
class MoveArmyAction : public CampaignAction {
public:
    MoveArmyAction(HexMap* map, Army* army, HexPath path) : map_(map), army_(army), path_(std::move(path)) {}
    bool IsDone() override;
    bool Start() override;

private:
    HexMap* map_;
    Army* army_;
    HexPath path_;
};

class SetCityModeAction : public CampaignAction {
public:
    SetCityModeAction(City* city, CampaignMapScreenController* controller, u8 flag)
        : city_(city), controller_(controller), flag_(flag)
    {
    }
    bool IsDone() override { return true; }
    bool Start() override;

private:
    City* city_;
    CampaignMapScreenController* controller_;
    u8 flag_;
};

// Queued behind a walk, with follow-up hexes worked out before the walk began.
class Wait4DecisionAction : public CampaignAction {
public:
    Wait4DecisionAction(CampaignInteractionsLogicsManager* interactions, HexCoord hex, std::vector<HexCoord> options,
                        Army* army)
        : hex_(hex), options_(std::move(options)), army_(army), interactions_(interactions)
    {
    }
    bool IsDone() override { return true; }
    bool Start() override;

private:
    HexCoord hex_;
    // Empty means there is nothing to choose, and the order finishes without asking.
    std::vector<HexCoord> options_;
    Army* army_;
    CampaignInteractionsLogicsManager* interactions_;
};
