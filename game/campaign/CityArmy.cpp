#include "campaign/Army.h"
#include "campaign/City.h"
#include "campaign/Player.h"

#include <algorithm>

namespace {
bool Holds(const std::vector<Player*>& players, Player* player)
{
    return std::find(players.begin(), players.end(), player) != players.end();
}
} // namespace

bool City::IsSpiedBy(Player* player) const
{
    return (owner && Holds(owner->cityRevealList, player)) || Holds(spiedBy, player);
}

bool Army::IsKnownBy(Player* player) const
{
    return (owner && Holds(owner->armyRevealList, player)) || Holds(knownBy, player);
}
