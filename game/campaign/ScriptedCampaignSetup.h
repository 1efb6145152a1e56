#pragma once
// The fixed set-up some campaigns give the computer players at their start: extra armies placed
// on named hexes, and garrisons and buildings given to the cities of named hexes. The campaign
// rules act on them; the data builder checks that every map has room for them.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"

#include <span>

struct ScriptedArmy {
    NationId nation;
    u8 column;
    u8 row;
    u8 minimumDifficulty;
};

// The extra armies of the campaign in the order they are made; in campaigns 10 to 15 the list
// depends on whether the humans are allied.
std::span<const ScriptedArmy> ScriptedArmies(u32 campaignId, bool humanAlliance);
// The hexes whose cities get a fixed garrison or building.
std::span<const HexCoord> ScriptedCityHexes(u32 campaignId);
