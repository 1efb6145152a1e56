// The cities manager's cities and economy: the nations' cities and treasuries, the economy step
// at the end of a nation's turn, transfers of cities, computer prices and the score ranking.
// Treasuries are 16-bit; sums wrap at 16 bits and products are truncated toward zero.
#include "campaign/CampaignManagers.h"

#include "campaign/ArmyCommands.h"
#include "campaign/CampaignObjectives.h"

#include "ai/AIManager.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"

#include <algorithm>

namespace {
const GameModeSettings* Settings() { return GameModeSettings::Instance(); }

// Every nation the records hold; the walks over nations use this order.
template <class Each>
void ForEachRecord(std::map<i32, PlayerCityRecord>& nations, Each&& each)
{
    for (auto& [nation, record] : nations)
        each(static_cast<NationId>(nation), record);
}
} // namespace

f32 CitiesManager::UpkeepDifficultyFactor() { return GameModeSettings::Instance()->Difficulty() == 0 ? 0.5f : 1.0f; }

u16 CitiesManager::UpkeepShare(f32 rate, u16 value)
{
    // The product is cut, not rounded: a rate of 0.1 on a value of 255 at difficulty 0 is 0.5 *
    // 0.1 * 255 = 12.75 and costs 12.
    return static_cast<u16>(static_cast<i32>(UpkeepDifficultyFactor() * rate * static_cast<f32>(value)));
}

CitiesManager::~CitiesManager() { Clear(); }

const PlayerCityRecord* CitiesManager::FindRecord(NationId nation) const
{
    const auto found = nations_.find(nation);
    return found == nations_.end() ? nullptr : &found->second;
}

// Looks the nation up without adding a record, so callers must expect null.
PlayerCityRecord* CitiesManager::NationRecord(i32 nation)
{
    const auto found = nations_.find(nation);
    return found == nations_.end() ? nullptr : &found->second;
}

const std::vector<City*>& CitiesManager::CitiesOf(i32 nation) const
{
    // A shared empty list lets the function return a reference for a nation without a record too.
    // The reference is to the live list, so a loop over it must not transfer cities.
    static const std::vector<City*> none;
    const auto found = nations_.find(nation);
    return found == nations_.end() ? none : found->second.cities;
}

void CitiesManager::AddCity(NationId nation, City* city, const HexCoord& hex)
{
    owned_.emplace_back(city);
    city->SetHex(hex.column, hex.row);
    PlayerCityRecord& record = Record(nation);
    record.cities.push_back(city);
    record.uniqueBuilt = city->HasUniqueBuilding() ? 1 : 0;
    all_.push_back(city);
    // Without a map, or on a hex it does not have, the city is still listed but not attached to a
    // node.
    if (CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex) : nullptr)
        node->AttachRenderable(city);
}

void CitiesManager::IndexCities()
{
    // Ids are positions in the sorted list, so they depend on the hexes and not on the order in
    // which cities were added. CityById indexes this list directly, so reordering it later without
    // new ids would return the wrong cities.
    std::sort(all_.begin(), all_.end(), [](const City* a, const City* b) { return HexCoordLess(a->Hex(), b->Hex()); });
    for (size_t id = 0; id < all_.size(); ++id)
        all_[id]->SetId(static_cast<u8>(id));
    // A separate loop, because TerritoryCity reads a node's territory as a city id: the ids must
    // be settled before territory is marked.
    for (City* city : all_)
        city->MarkTerritory();
}

City* CitiesManager::CityById(u8 id) const { return id < all_.size() ? all_[id] : nullptr; }

City* CitiesManager::FindCity(u16 packedHex, NationId nation) const
{
    const std::vector<City*>& cities = nation == NoNation ? all_ : CitiesOf(nation);
    const auto found = std::find_if(cities.begin(), cities.end(),
                                    [packedHex](const City* city) { return city->Hex().Packed() == packedHex; });
    return found == cities.end() ? nullptr : *found;
}

City* CitiesManager::FirstCityOf(Player* player) const
{
    const std::vector<City*>& cities = CitiesOf(player->NationId());
    return cities.empty() ? nullptr : cities.front();
}

City* CitiesManager::Neighbour(City* city, i32 step) const
{
    const std::vector<City*>& cities = CitiesOf(city->Owner());
    if (cities.empty())
        return nullptr;
    // Cities are matched by id, so IndexCities must have numbered them. A city missing from its
    // owner's list is treated as the first one.
    const auto at = std::find_if(cities.begin(), cities.end(), [city](const City* c) { return c->Id() == city->Id(); });
    const i32 count = static_cast<i32>(cities.size());
    const i32 index = at == cities.end() ? 0 : static_cast<i32>(at - cities.begin());
    // Adding the count keeps a step back from going negative: with 4 cities, index 0 and step -1
    // give (0 - 1 + 4) % 4 = 3, the last city.
    return cities[static_cast<size_t>((index + step + count) % count)];
}

City* CitiesManager::NextCity(City* city) const { return Neighbour(city, 1); }

City* CitiesManager::PreviousCity(City* city) const { return Neighbour(city, -1); }

City* CitiesManager::CycleCity(Player* player, bool forward)
{
    // The remembered city is a starting point only while this player owns it; after its loss, or
    // for another player, cycling begins at the first city. Without cities the result is null.
    if (currentCity_ && currentCity_->Owner() == player->NationId())
        currentCity_ = forward ? NextCity(currentCity_) : PreviousCity(currentCity_);
    else
        currentCity_ = FirstCityOf(player);
    return currentCity_;
}

i16 CitiesManager::TotalIncome(NationId nation) const
{
    // The sum is kept in 16 bits and returned as signed, so a total of 40000 comes out as -25536.
    u16 sum = 0;
    for (const City* city : CitiesOf(nation))
        sum = static_cast<u16>(sum + city->Income());
    return static_cast<i16>(sum);
}

i16 CitiesManager::TotalPopulation(NationId nation) const
{
    u16 sum = 0;
    for (const City* city : CitiesOf(nation))
        sum = static_cast<u16>(sum + city->Population());
    return static_cast<i16>(sum);
}

bool CitiesManager::HasCityHiddenFrom(NationId nation, Player* player) const
{
    const std::vector<City*>& cities = CitiesOf(nation);
    return std::any_of(cities.begin(), cities.end(), [player](const City* city) { return !city->IsSpiedBy(player); });
}

void CitiesManager::CaptureCity(Army* army, City* city)
{
    // The transfer comes first, so the exchange of units takes place in a city that already
    // belongs to the army's nation.
    TransferCity(army->Owner(), city, true, true, false);
    if (armyCommands_ && city->Garrison())
        armyCommands_->ExchangeUnits(army, city->Garrison(), army->Units(), {});
}

void CitiesManager::TransferCity(NationId newOwner, City* city, bool notify, bool redrawBorders, bool quiet)
{
    // Kept before SetOwner changes it: the record lookup, the notice to the AI and the treasury
    // cap below all need the old owner.
    const NationId previous = city->Owner();
    if (city->HasUniqueBuilding()) {
        SetUniqueBuilt(previous, false);
        SetUniqueBuilt(newOwner, true);
    }
    if (PlayerCityRecord* from = NationRecord(previous)) {
        const auto at = std::find(from->cities.begin(), from->cities.end(), city);
        if (at != from->cities.end())
            from->cities.erase(at);
    }
    Record(newOwner).cities.push_back(city);
    city->SetOwner(newOwner, notify);
    // Quiet suppresses the marker and border updates only; the notice to the AI depends on notify
    // alone.
    if (!quiet && hexMap_)
        hexMap_->RefreshMarker(city->Hex());
    if (!quiet && redrawBorders)
        RebuildBorders(true);
    if (notify)
        AIManager::Instance()->OnCityCaptured(city, previous);
    // The city's share of the cap moves with it, so both nations are recomputed. Gold above the
    // old owner's smaller cap is lost, not handed over: with 700 in the treasury and a cap falling
    // from 800 to 500, 500 remain.
    RecomputeTreasuryCap(previous);
    RecomputeTreasuryCap(newOwner);
    UpdateUniqueBuildingFlags();
}

void CitiesManager::AddGold(NationId nation, i16 amount, bool ignoreCap)
{
    // Under the special rules treasuries stand still: neither income nor payments change them
    // here.
    if (Settings()->SpecialRules())
        return;
    PlayerCityRecord& record = Record(nation);
    // The treasury never goes below 0: a payment larger than it would wrap the 16 bits.
    const i32 sum = record.treasury + amount;
    record.treasury = static_cast<u16>(sum < 0 ? 0 : sum);
    // With ignoreCap the treasury may rise above the cap, but only for a time: the next
    // recomputation of the cap, or a turn's balance being booked, trims it again.
    if (!ignoreCap && record.treasury > record.treasuryCap)
        record.treasury = record.treasuryCap;
}

u16 CitiesManager::RecomputeTreasuryCap(NationId nation)
{
    PlayerCityRecord& record = Record(nation);
    u16 cap = 0;
    for (const City* city : record.cities)
        cap = static_cast<u16>(cap + city->TreasuryCap());
    record.treasuryCap = cap;
    // A nation without cities has a cap of 0 and so loses its whole treasury here.
    record.treasury = std::min(record.treasury, cap);
    return cap;
}

void CitiesManager::RecomputeTreasuryCaps()
{
    ForEachRecord(nations_, [this](NationId nation, PlayerCityRecord& record) {
        RecomputeTreasuryCap(nation);
        // This also clears the unique building flags; UpdateUniqueBuildingFlags works them out
        // again from the cities.
        record.uniqueBuilt = 0;
    });
}

void CitiesManager::UpdateUniqueBuildingFlags()
{
    // Every nation, computer nations too: a flag left clear would let a nation raise a second
    // unique building.
    ForEachRecord(nations_, [](NationId, PlayerCityRecord& record) {
        record.uniqueBuilt = std::any_of(record.cities.begin(), record.cities.end(), [](const City* city) {
            // A unique building under construction counts like a finished one, so a second cannot
            // be started in another city meanwhile.
            const bool building = city->Task() == ConstructionTask && IsUniqueBuilding(city->TaskBuilding());
            return city->HasUniqueBuilding() || building;
        });
    });
}

u16 CitiesManager::ScaleComputerCost(u16 cost) const
{
    // Without objectives there is no calendar to read turns from, so only the difficulty
    // multiplier is applied.
    if (!objectives_)
        return ScaleComputerCostAt(cost, false, 0);
    return ScaleComputerCostAt(cost, true, static_cast<i16>(objectives_->ElapsedTurns()));
}

u16 CitiesManager::ScaleComputerCostAt(u16 cost, bool haveTurns, i16 elapsedTurns) const
{
    i32 c = static_cast<i16>(cost);
    const u32 difficulty = Settings()->Difficulty();
    // The multiplier tables are read only for difficulties 0 to 2; with a higher value the cost is
    // left unchanged.
    const bool known = difficulty <= 2;
    const AIParams& params = AIManager::Instance()->Params();
    if (haveTurns) {
        const f32 m = known ? params.CS_CFLOAT_BPCR_END_TURN_MULTIPLIER[difficulty] : 1.0f;
        const i32 s = params.CS_BPCR_START_TURN;
        const i32 e = params.CS_BPCR_END_TURN;
        const i32 t = elapsedTurns;
        // Up to the start turn the cost is untouched, from the end turn the full multiplier
        // applies, and between them it moves in a straight line. With m 0.5, start 10 and end 30,
        // turn 20 gives f = 1 - 0.5 * 10 / 20 = 0.75, so 200 becomes 150. The middle branch is
        // reached only when s < t < e, so the divisor is not 0.
        if (t >= e) {
            c = static_cast<i32>(m * static_cast<f32>(c));
        } else if (t > s) {
            const f32 f = 1.0f - (1.0f - m) * static_cast<f32>(t - s) / static_cast<f32>(e - s);
            c = static_cast<i32>(f * static_cast<f32>(c));
        }
    }
    // Applied on top of the turn multiplier, to a cost already cut to a whole number, so the
    // fraction can be dropped twice.
    if (known)
        c = static_cast<i32>(params.CS_CFLOAT_BUILDING_COST_MULTIPLIER[difficulty] * static_cast<f32>(c));
    return static_cast<u16>(c);
}

void CitiesManager::OnTurn(NationId nation)
{
    PlayerCityRecord* record = NationRecord(nation);
    if (!record)
        return;
    u16 income = 0;
    u16 buildingValue = 0;
    u16 garrisonValue = 0;
    // A city's turn step may not change the list, but take a copy all the same.
    const std::vector<City*> cities = record->cities;
    for (City* city : cities) {
        // Income and upkeep values are read before the city takes its own turn step, so what that
        // step changes counts from the next turn on.
        income = static_cast<u16>(income + city->Income());
        buildingValue = static_cast<u16>(buildingValue + city->BuildingUpkeepBase());
        garrisonValue = static_cast<u16>(garrisonValue + city->Garrison()->UpkeepBase());
        city->OnTurn();
        if (hexMap_)
            hexMap_->RefreshMarker(city->Hex());
    }
    // Only human nations are paid and charged here; for the others the step ends with their
    // cities' turns.
    if (PlayersManager::Instance()->IsHumanNation(nation)) {
        u16 armyValue = 0;
        const std::vector<Army*>& armies = ArmiesManager::Instance()->ArmiesOf(nation);
        for (const Army* army : armies)
            armyValue = static_cast<u16>(armyValue + army->UpkeepBase());
        // Each share is cut to a whole number before the sum: 4.6, 3.7 and 2.9 cost 4 + 3 + 2 = 9,
        // not 11.
        const i16 upkeep = static_cast<i16>(UpkeepShare(FieldArmyUpkeepRate, armyValue) +
                                            UpkeepShare(GarrisonUpkeepRate, garrisonValue) +
                                            UpkeepShare(BuildingUpkeepRate, buildingValue));
        const i16 balance = static_cast<i16>(income - upkeep);
        const bool special = Settings()->SpecialRules();
        // A deficit is covered while something remains: with 100 in the treasury, income 40 and
        // upkeep 90, the balance of -50 leaves 50. The same deficit next turn would leave exactly
        // 0, which counts as unpaid, so the treasury is emptied and the field armies suffer
        // attrition. The special rules spare the treasury but not the armies.
        if (balance > 0 || record->treasury + balance > 0) {
            if (!special) {
                record->treasury = static_cast<u16>(record->treasury + balance);
                record->treasury = std::min(record->treasury, record->treasuryCap);
            }
        } else {
            if (!special)
                record->treasury = 0;
            for (Army* army : armies)
                army->ApplyUnpaidAttrition();
        }
    }
    // Treasuries and buildings feed the score, so the order must be worked out again at the next
    // PlayerRank.
    MarkRankingUnsorted();
}

u16 CitiesManager::Score(NationId nation)
{
    PlayerCityRecord& record = Record(nation);
    u16 invested = 0;
    for (const City* city : record.cities)
        invested = static_cast<u16>(invested + city->InvestedValue());
    // The addition is done in 32 bits, so it does not wrap before the division: 1250 in the
    // treasury and 3800 invested give 5050 / 100 = 50.
    return static_cast<u16>((record.treasury + invested) / 100);
}

void CitiesManager::SetPlayers()
{
    // The ranking is a list of its own, so SetPlayers must be called again when the players
    // change.
    ranking_ = PlayersManager::Instance()->AllPlayers();
    MarkRankingUnsorted();
}

u8 CitiesManager::PlayerRank(Player* player)
{
    // Sorting waits until a rank is asked for and is then kept until the ranking is marked
    // unsorted. The stable sort leaves players with equal scores in their earlier order.
    if (!rankingSorted_) {
        std::stable_sort(ranking_.begin(), ranking_.end(),
                         [](const Player* a, const Player* b) { return a->Score() > b->Score(); });
        rankingSorted_ = 1;
    }
    const auto at = std::find(ranking_.begin(), ranking_.end(), player);
    // Ranks start at 0 for the leader; 99 stands for a player who is not in the ranking.
    return at == ranking_.end() ? 99 : static_cast<u8>(at - ranking_.begin());
}

void CitiesManager::Reset()
{
    // Must come first, while the city lists and the map pointer are still in place. The nation
    // records themselves stay, emptied; Clear removes them.
    DetachFromMap();
    ForEachRecord(nations_, [](NationId, PlayerCityRecord& record) {
        record.cities.clear();
        record.uniqueBuilt = 0;
        record.treasury = 0;
        record.treasuryCap = 0;
        record.borders.reset();
    });
    all_.clear();
    ranking_.clear();
    currentCity_ = nullptr;
    owned_.clear();
    hexMap_ = nullptr;
    objectives_ = nullptr;
}

const City* CitiesManager::TerritoryCity(HexCoord hex) const
{
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex) : nullptr;
    return node && node->territory != CampaignNode::NoTerritory ? CityById(node->territory) : nullptr;
}

void CitiesManager::Clear()
{
    Reset();
    nations_.clear();
    unitCosts_.clear();
    buildings_.clear();
    unitPrerequisites_.clear();
    unitPrerequisiteRecords_.clear();
}

bool CitiesManager::OwnersDiffer(HexCoord a, HexCoord b)
{
    const City* first = TerritoryCity(a);
    const City* second = TerritoryCity(b);
    // A hex that belongs to no city's territory does not count as different, and neither do two
    // cities of the same nation.
    return first && second && first->Owner() != second->Owner();
}
