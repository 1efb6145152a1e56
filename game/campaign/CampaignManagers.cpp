/*
 * Keeps the campaign's cities and answers lookups over them. A new city is held alive by owned_,
 * while all_ and its nation's record hold the same plain pointer, so the three have to stay in
 * step. Lookups by id or hex go through all_, those by nation through nations_. Player ranks come
 * from a list sorted by score on first use and then reused.
 */
#include "campaign/CampaignManagers.h"

#include "campaign/GameModeSettings.h"

#include <algorithm>

namespace {
// The players sorted by a descending score, equal scores in index order.
template <class Score>
std::vector<Player*> RankedPlayers(Score score)
{
    std::vector<Player*> players = PlayersManager::Instance()->AllPlayers();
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
    City* city = owned_.back().get();
    // The id is the index the city is about to get in all_, so it is taken before the push;
    // CityById relies on this.
    city->id = static_cast<u8>(all_.size());
    all_.push_back(city);
    nations_[owner->NationId()].cities.push_back(city);
    return city;
}

City* CitiesManager::CityById(u8 id) const
{
    return id < all_.size() ? all_[id] : nullptr;
}

City* CitiesManager::FindCity(const HexCoord& hex, NationId owner) const
{
    // A city without an owner is found only when owner is NoNation.
    for (City* city : all_)
        if (city->position == hex && (owner == NoNation || (city->owner && city->owner->NationId() == owner)))
            return city;
    return nullptr;
}

u32 CitiesManager::Score(NationId nation) const
{
    const auto found = scores_.find(nation);
    return found == scores_.end() ? 0 : found->second;
}

bool CitiesManager::HasCityHiddenFrom(NationId nation, Player* player) const
{
    const std::vector<City*>& cities = CitiesOf(nation);
    return std::any_of(cities.begin(), cities.end(), [player](City* city) { return !city->IsSpiedBy(player); });
}

f32 CitiesManager::UpkeepDifficultyFactor()
{
    return GameModeSettings::Instance()->Difficulty() == 0 ? 0.5f : 1.0f;
}

const std::vector<City*>& CitiesManager::CitiesOf(i32 nation) const
{
    // The shared empty list outlives the call, so a nation without a record can still be answered
    // by reference.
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
        ranked_ = RankedPlayers([](Player* p) { return p->Score(); });
        rankedOnce_ = 1;
    }
    // The best score has place 0; a player absent from the kept order gets 99.
    const i32 place = PlaceOf(ranked_, player);
    return place < 0 ? 99 : static_cast<u8>(place);
}

