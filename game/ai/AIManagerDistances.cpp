// The AI manager's distances: between cities from the campaign's distance file, between players as
// their nearest cities, and the queries built on them.
#include "ai/AIManager.h"

#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/City.h"
#include "campaign/CostAlgorithm.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"
#include "campaign/PlayersManager.h"

#include <algorithm>

namespace {
// Two lower-triangular tables hold the distances, one slot per unordered pair: city to city, read
// from the map's nodes, and player to player, the smallest distance between their cities. City
// distances must be built first, since the player table is computed from them. Unknown marks a
// missing distance in both, but the player table then has its gaps filled with the largest known
// distance. Closeness scales by that same maximum, so table and maximum have to be kept in step.
constexpr u8 Unknown = 255;

// Place of the pair in a lower-triangular matrix.
size_t TriangleSlot(u8 a, u8 b)
{
    // The pair (3, 1) in either order gives 3 * 2 / 2 + 1 = 4. Equal indices have no slot of their
    // own: (2, 2) gives 3, which belongs to (3, 0), so callers must rule them out.
    const size_t row = std::max(a, b);
    return row * (row - 1) / 2 + std::min(a, b);
}

size_t TriangleSize(size_t n) { return n * (n > 0 ? n - 1 : 0) / 2; }

} // namespace

u8 AIManager::DistanceToCity(const HexCoord& hex, const City* city) const
{
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex) : nullptr;
    return node ? node->DistanceToCity(city) : Unknown;
}

void AIManager::BuildCityDistances()
{
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    // City ids must equal positions in AllCities, because slots are filled by position here and
    // read by id in CityDistance. One direction is measured per pair and serves both.
    cityDistance_.assign(TriangleSize(cities.size()), Unknown);
    for (size_t r = 1; r < cities.size(); ++r)
        for (size_t c = 0; c < r; ++c)
            cityDistance_[TriangleSlot(static_cast<u8>(r), static_cast<u8>(c))] = DistanceToCity(cities[c]->Hex(), cities[r]);
}

u8 AIManager::CityDistance(u8 x, u8 y) const
{
    if (x == y)
        return 0;
    const size_t slot = TriangleSlot(x, y);
    return slot < cityDistance_.size() ? cityDistance_[slot] : Unknown;
}

void AIManager::BuildPlayerDistances()
{
    const u8 players = PlayersManager::Instance()->PlayerCount();
    playerDistance_.assign(TriangleSize(players), Unknown);
    maxPlayerDistance_ = 0;
    for (PlayerIndex r = 1; r < players; ++r)
        for (PlayerIndex c = 0; c < r; ++c)
            UpdatePlayerDistance(r, c);
    // Comes last because the gaps take the final maximum, which is known only after the whole
    // table has been measured.
    FillUnknownPlayerDistances();
}

void AIManager::UpdatePlayerDistance(PlayerIndex p, PlayerIndex q)
{
    const size_t slot = TriangleSlot(p, q);
    if (p == q || slot >= playerDistance_.size())
        return;
    // Stays Unknown when either player has no cities or no pair of them has a known distance; the
    // callers fill such slots afterwards.
    u8 nearest = Unknown;
    const PlayersManager* players = PlayersManager::Instance();
    for (const City* a : players->PlayerAt(p)->Cities())
        for (const City* b : players->PlayerAt(q)->Cities())
            nearest = std::min(nearest, CityDistance(a->Id(), b->Id()));
    playerDistance_[slot] = nearest;
    // The maximum can only grow here. When the longest distance shrinks or a player dies,
    // RecomputeMaxPlayerDistance has to lower it.
    if (nearest < Unknown && nearest > maxPlayerDistance_)
        maxPlayerDistance_ = nearest;
}

void AIManager::UpdatePlayerDistances(PlayerIndex p)
{
    for (PlayerIndex other = 0; other < PlayersManager::Instance()->PlayerCount(); ++other)
        UpdatePlayerDistance(other, p);
    FillUnknownPlayerDistances();
}

void AIManager::FillUnknownPlayerDistances()
{
    // Once filled, a slot can no longer be told from a measured one.
    std::replace(playerDistance_.begin(), playerDistance_.end(), Unknown, maxPlayerDistance_);
}

void AIManager::RecomputeMaxPlayerDistance()
{
    maxPlayerDistance_ = 0;
    // The loop ends at the first row outside the table: with 4 players there are 6 slots, and row
    // 4 would start at slot 6. Pairs with a dead player do not count towards the maximum.
    for (PlayerIndex r = 1; TriangleSlot(r, 0) < playerDistance_.size(); ++r)
        for (PlayerIndex c = 0; c < r; ++c)
            if (BothAlive(r, c) && playerDistance_[TriangleSlot(r, c)] < Unknown)
                maxPlayerDistance_ = std::max(maxPlayerDistance_, playerDistance_[TriangleSlot(r, c)]);
}

u8 AIManager::PlayerDistance(PlayerIndex a, PlayerIndex b) const
{
    const size_t slot = TriangleSlot(a, b);
    if (a == b || slot >= playerDistance_.size() || !BothAlive(a, b))
        return Unknown;
    return playerDistance_[slot];
}

f32 AIManager::Closeness(const Player* p, const Player* q) const
{
    if (!BothAlive(p->Index(), q->Index()))
        return 0.0f;
    const u8 distance = PlayerDistance(p->Index(), q->Index());
    // No known distance at all counts as nearest, as an unknown one does.
    if (distance == Unknown || maxPlayerDistance_ == 0)
        return 1.0f;
    // With a maximum of 20, a distance of 5 gives 0.75 and a distance of 20 gives 0.
    const f32 most = static_cast<f32>(maxPlayerDistance_);
    return (most - static_cast<f32>(distance)) / most;
}

City* AIManager::NearestCityOf(PlayerIndex player, const City* from) const
{
    const Player* owner = PlayersManager::Instance()->PlayerAt(player);
    if (!owner)
        return nullptr;
    City* nearest = nullptr;
    u8 best = Unknown;
    for (City* city : owner->Cities()) {
        // The starting city and cities at an unknown distance can never beat the initial best, so
        // the result is null when there are no others. On a tie the earlier city stays.
        const u8 d = city == from ? Unknown : CityDistance(city->Id(), from->Id());
        if (d < best) {
            best = d;
            nearest = city;
        }
    }
    return nearest;
}

f32 AIManager::Proximity(const City* city, const HexCoord* hex, u8 range) const
{
    const u8 d = DistanceToCity(*hex, city);
    // With a range of 10, distance 4 gives 0.6 and distance 10 gives 0. The first test also keeps
    // the subtraction from going negative.
    return d > range || range == 0 ? 0.0f : static_cast<f32>(range - d) / static_cast<f32>(range);
}

f32 AIManager::DistanceFalloff(u8 distance)
{
    // Not clamped: with a range of 10, distance 15 gives -0.5. ArmyTargetRange must not be 0.
    const f32 range = static_cast<f32>(Instance()->params_.ArmyTargetRange);
    return (range - static_cast<f32>(distance)) / range;
}

Player* AIManager::StrongerPlayer(Player* p, Player* q)
{
    // City count decides first, military strength only between equal counts; a full tie goes to q.
    if (p->Cities().size() != q->Cities().size())
        return p->Cities().size() > q->Cities().size() ? p : q;
    return p->MilitaryStrength() > q->MilitaryStrength() ? p : q;
}

Army* AIManager::FindMostHostileHumanArmyNear(const HexCoord* hex, const Player* player, u8 reach) const
{
    if (!hexMap_)
        return nullptr;
    ConstCostAlg steps(1);
    ReachSet reached;
    hexMap_->PathExplorer()->FindReachable(reached, hex, &steps, reach);
    hexMap_->PathExplorer()->Reset();
    Army* found = nullptr;
    f32 most = 0.0f;
    for (const std::unique_ptr<ReachStep>& step : reached) {
        const CampaignNode* node = hexMap_->HexAtCoord(step->hex);
        Army* army = node ? node->army : nullptr;
        if (!army || IsComputer(army->OwnerIndex()))
            continue;
        const f32 hostility = Hostility(army->OwnerIndex(), player->Index());
        // The first human army found is taken whatever its hostility, so one at 0 or below can
        // still be returned. Later ones must be strictly more hostile.
        if (!found || hostility > most) {
            found = army;
            most = hostility;
        }
    }
    return found;
}
