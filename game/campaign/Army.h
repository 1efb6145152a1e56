#pragma once
// A campaign army as far as the interface needs it yet: its owner and who knows it; a list row.
#include "campaign/CampaignRow.h"

#include <vector>

class Player;

class Army : public CampaignRow {
public:
    explicit Army(Player* owner) : owner(owner) {}
    // Its owner shares all its armies with the player, or a spy of the player found it.
    bool IsKnownBy(Player* player) const;

    Player* owner = nullptr;
    std::vector<Player*> knownBy;
};
