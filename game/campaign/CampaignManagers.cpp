#include "campaign/CampaignManagers.h"

#include <algorithm>

namespace {
// The players sorted by a descending score, equal scores in index order.
template <class Score>
std::vector<Player*> RankedPlayers(Score score)
{
    std::vector<Player*> players = PlayersManager::Instance()->Players();
    std::stable_sort(players.begin(), players.end(), [&](Player* a, Player* b) { return score(a) > score(b); });
    return players;
}

i32 PlaceOf(const std::vector<Player*>& ranked, Player* player)
{
    const auto at = std::find(ranked.begin(), ranked.end(), player);
    return at == ranked.end() ? -1 : static_cast<i32>(at - ranked.begin());
}
} // namespace

City* CitiesManager::AddCity(Player* owner)
{
    owned_.push_back(std::make_unique<City>(owner));
    nations_[owner->NationId].cities.push_back(owned_.back().get());
    return owned_.back().get();
}

const std::vector<City*>& CitiesManager::CitiesOf(i32 nation) const
{
    static const std::vector<City*> none;
    const auto found = nations_.find(nation);
    return found == nations_.end() ? none : found->second.cities;
}

PlayerCityRecord* CitiesManager::NationRecord(i32 nation)
{
    const auto found = nations_.find(nation);
    return found == nations_.end() ? nullptr : &found->second;
}

u8 CitiesManager::PlayerRank(Player* player)
{
    if (!rankedOnce_) {
        ranked_ = RankedPlayers([](Player* p) { return p->cityScore; });
        rankedOnce_ = 1;
    }
    const i32 place = PlaceOf(ranked_, player);
    return place < 0 ? 99 : static_cast<u8>(place);
}

Army* ArmiesManager::AddArmy(Player* owner)
{
    owned_.push_back(std::make_unique<Army>(owner));
    byNation_[owner->NationId].push_back(owned_.back().get());
    return owned_.back().get();
}

void ArmiesManager::Init(std::map<i32, std::vector<Army*>> armyLists, UnitTypeTable unitTypes)
{
    byNation_ = std::move(armyLists);
    unitTypes_ = std::move(unitTypes);
}

u8 ArmiesManager::PlayerRank(Player* player)
{
    if (!rankedOnce_) {
        ranked_ = RankedPlayers([](Player* p) { return p->MilitaryStrength(); });
        rankedOnce_ = 1;
    }
    const i32 place = PlaceOf(ranked_, player);
    return static_cast<u8>(place < 0 ? ranked_.size() : static_cast<size_t>(place));
}

Player* PlayersManager::AddPlayer(i32 nation, bool playable)
{
    players_.push_back(std::make_unique<Player>(static_cast<u8>(players_.size()), nation));
    players_.back()->playable = playable ? 1 : 0;
    return players_.back().get();
}

void PlayersManager::PlayablePlayers(std::vector<Player*>& out) const
{
    out.clear();
    for (const auto& player : players_)
        if (player->playable)
            out.push_back(player.get());
}

Player* PlayersManager::PlayerAt(u8 index) const
{
    return index < players_.size() ? players_[index].get() : nullptr;
}

bool PlayersManager::IsComputerIndex(u8 index) const
{
    return index < players_.size() && !players_[index]->human;
}

std::vector<Player*> PlayersManager::Players() const
{
    std::vector<Player*> out;
    for (const auto& player : players_)
        out.push_back(player.get());
    return out;
}
