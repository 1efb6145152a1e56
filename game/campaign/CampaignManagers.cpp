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

Army* ArmiesManager::AddArmy(Player* owner)
{
    owned_.push_back(std::make_unique<Army>(static_cast<NationId>(owner->NationId), false, 0));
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

f32 ArmiesManager::UnitTypeRating(UnitTypeId type, u8)
{
    const auto found = unitTypes_.find(static_cast<u32>(type));
    if (found == unitTypes_.end())
        return 0.0f;
    const UnitTypeRecord& r = found->second;
    f32 rating = static_cast<f32>(r.meleeVsFoot + r.meleeVsMounted + r.defence);
    if (r.ammunition > 0)
        rating += static_cast<f32>(r.rangedAttack + r.range);
    return rating;
}

bool ArmiesManager::CanCreateArmy(NationId nation)
{
    const size_t cities = CitiesManager::Instance()->CitiesOf(nation).size();
    const size_t all = CitiesManager::Instance()->AllCities().size();
    return all > 0 && ArmiesOf(nation).size() < cities * 84 / all;
}

Player* PlayersManager::PlayerByNation(i32 nation) const
{
    for (const auto& player : players_)
        if (player->NationId == nation)
            return player.get();
    return nullptr;
}

i32 PlayersManager::IndexOfNation(i32 nation) const
{
    const Player* player = PlayerByNation(nation);
    return player ? player->Index : -1;
}

bool PlayersManager::IsHumanNation(i32 nation) const
{
    const Player* player = PlayerByNation(nation);
    return player && player->human;
}

std::vector<Player*> PlayersManager::HumanPlayers() const
{
    std::vector<Player*> out;
    for (const auto& player : players_)
        if (player->human)
            out.push_back(player.get());
    return out;
}
