#pragma once
// What a click on a campaign map hex means: the idle map, a selected army, a selected city, or a
// follow-up order waiting for its second hex. The left button's release acts with primary true
// (the obvious order at once), the right button's with primary false (a menu of the orders there).
#include "campaign/HexCoord.h"
#include "campaign/PathFinder.h"

#include <vector>

class CampaignNode;

class CampaignInteractionMode {
public:
    virtual ~CampaignInteractionMode() = default;
    virtual void Act(CampaignNode* hex, bool primary) = 0;
    virtual void Cancel() = 0;
};

// One reachable step per hex: how an interaction lights up the hexes it offers.
ReachSet StepsAt(const std::vector<HexCoord>& hexes);
