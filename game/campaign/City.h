#pragma once
// A campaign city as far as the interface needs it yet: its owner and who spied on it; a list row.
#include "campaign/CampaignRow.h"

#include <vector>

class Player;

class City : public CampaignRow {
public:
    explicit City(Player* owner) : owner(owner) {}
    // Its owner shares all its cities with the player, or the player spied on this city.
    bool IsSpiedBy(Player* player) const;

    Player* owner = nullptr;
    std::vector<Player*> spiedBy;
};
