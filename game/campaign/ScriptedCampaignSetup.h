#pragma once
// The fixed set-up some campaigns give the computer players at their start: extra armies placed
// on named hexes, and garrisons and buildings given to the cities of named hexes. The campaign
// rules act on them; the data builder checks that every map has room for them.
#include "campaign/CampaignIds.h"
#include "campaign/HexCoord.h"
#include "campaign/UnitTypes.h"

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
// What the city on a named hex gets: a Fortification (without one but with an empty slot), a Vault
// (likewise), its garrison emptied first, and new units of the two given types.
struct ScriptedGarrison {
    HexCoord hex;
    bool fortify;
    bool vault;
    bool clear;
    u8 firstCount;
    UnitTypeId firstType;
    u8 secondCount;
    UnitTypeId secondType;
};

// The cities of the campaign that get a fixed garrison or building, in the order they get them.
std::span<const ScriptedGarrison> ScriptedGarrisons(u32 campaignId);
