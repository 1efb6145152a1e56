// The AI manager's map knowledge: the danger and defence around every city, and the defend points
// with their values.
#include "ai/AIManager.h"

#include "ai/AITarget.h"
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "campaign/CostAlgorithm.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"
#include "campaign/PlayersManager.h"

#include <algorithm>

namespace {
// Each city's record holds a danger sum and a defence sum, together with the share each army put
// into them, so a moved or removed army can be taken out without recounting the others.
// UpdateArmyInfluence passes an army through all the records, hands each change of danger on to
// the defend points near that city, and then renews the largest defence. For those changes to
// arrive, SetDefendPoints must run before BuildDefendPointCityLists, and both before the influence
// updates. Records and point lists are indexed by city id.
constexpr u8 Unknown = 255;



// (radius - d) / radius when that is above 0, else none.
bool Weight(u8 distance, u8 radius, f32& weight)
{
    // With a radius of 5, distance 2 gives 0.6, while distance 5 gives 0 and false. The weight is
    // written even when the answer is false; SetShare then ignores the value built from it.
    const f32 r = static_cast<f32>(radius);
    weight = (r - static_cast<f32>(distance)) / r;
    return distance <= radius && weight > 0.0f;
}

// Replaces the army's entry by value and adds it to the sum, or erases the entry when not present.
void SetShare(std::map<u32, f32>& shares, f32& sum, u32 serial, bool present, f32 value)
{
    // The sum is not reduced here in either case: the caller must already have subtracted the
    // army's old share.
    if (!present) {
        shares.erase(serial);
        return;
    }
    shares[serial] = value;
    sum += value;
}
} // namespace

void AIManager::BuildCityRecords()
{
    cityRecords_.clear();
    // All records must exist before the first city is evaluated, because a garrison's influence
    // runs over every record. The order matters too: RecordOf uses the city id as the position in
    // this list.
    for (City* city : CitiesManager::Instance()->AllCities())
        cityRecords_.push_back({city});
    for (City* city : CitiesManager::Instance()->AllCities())
        ReevaluateCity(city);
}

// --- City records -------------------------------------------------------------------------

CityInfluenceRecord* AIManager::RecordOf(const City* city)
{
    // The pointer leads into the vector, so it must not be kept across BuildCityRecords. A null
    // city or an id past the end gives null.
    return city && city->Id() < cityRecords_.size() ? &cityRecords_[city->Id()] : nullptr;
}

const CityInfluenceRecord* AIManager::RecordOf(const City* city) const
{
    return city && city->Id() < cityRecords_.size() ? &cityRecords_[city->Id()] : nullptr;
}

void AIManager::UpdateArmyInfluence(Army* army, bool removed)
{
    for (CityInfluenceRecord& record : cityRecords_) {
        // UpdateRecord changes the sum in place, so the old danger is kept to work out the
        // difference for the defend points.
        const f32 old = record.danger;
        UpdateRecord(record, army, removed, removed ? Unknown : DistanceToCity(army->Position(), record.city));
        if (record.danger != old)
            ShiftDefendPointValues(record.city->Id(), old, record.danger);
    }
    // Nothing in the loop reads the largest defence: one pass after it gives the same.
    RecomputeMaxCover();
}

void AIManager::UpdateRecord(CityInfluenceRecord& record, Army* army, bool removed, u8 distance)
{
    const u32 serial = army->Serial();
    const PlayerIndex owner = army->OwnerIndex();
    const i32 cityOwner = record.city->OwnerIndex();
    const bool own = owner == cityOwner;
    // The old shares must come off before SetShare overwrites the entries they are read from;
    // otherwise a moving army would be counted again at each update.
    if (auto at = record.dangerByArmy.find(serial); at != record.dangerByArmy.end())
        record.danger -= at->second;
    if (auto at = record.defenceByArmy.find(serial); own && at != record.defenceByArmy.end())
        record.defence -= at->second;
    if (removed) {
        record.dangerByArmy.erase(serial);
        record.defenceByArmy.erase(serial);
        return;
    }
    const f32 rating = CurrentArmyRating(army);
    f32 weight = 0.0f;
    const bool threatens = Weight(distance, params_.ThreatRadius, weight);
    // An army of the city's owner counts as -1 and so lowers the danger. With rating 10 and weight
    // 0.6, an own army adds -6, and a foreign one with hostility 0.5 adds 3.
    const f32 hostility = own ? -1.0f : Hostility(static_cast<PlayerIndex>(cityOwner), owner);
    SetShare(record.dangerByArmy, record.danger, serial, threatens, rating * weight * hostility);
    if (!own)
        return;
    // The same army is weighed again with its own radius, so it may support a city without
    // lowering its danger, or the reverse.
    const bool supports = Weight(distance, params_.SupportRadius, weight);
    SetShare(record.defenceByArmy, record.defence, serial, supports, rating * weight);
}

void AIManager::ReevaluateCity(City* city)
{
    CityInfluenceRecord* record = RecordOf(city);
    if (!record)
        return;
    *record = {city};
    // The reset dropped the shares of all armies, and only the garrison's is put back here. Other
    // armies count again once UpdateArmyInfluence runs for them.
    if (Army* garrison = city->Garrison()) {
        garrison->ComputeStrengthRatings();
        UpdateArmyInfluence(garrison, false);
    }
}

void AIManager::ReevaluateAllArmies()
{
    for (Army* army : ArmiesManager::Instance()->AllArmies())
        ReevaluateArmy(army);
}

f32 AIManager::CityDanger(const City* city) const
{
    const CityInfluenceRecord* record = RecordOf(city);
    // Can be negative when the owner's own armies outweigh the hostile ones.
    return record ? record->danger : 0.0f;
}

f32 AIManager::CityValue(const City* city) const
{
    const CityInfluenceRecord* record = RecordOf(city);
    return record ? record->defence : 0.0f;
}

f32 AIManager::NormalizedCityCover(const City* city) const
{
    // A city with defence 4 gets 0.5 when the largest defence is 8. The test avoids dividing by 0
    // when no city is defended.
    return maxDefence_ > 0.0f ? CityValue(city) / maxDefence_ : 0.0f;
}

void AIManager::RecomputeMaxCover()
{
    // Scanned afresh from 0, since the best defended city may have lost its support.
    maxDefence_ = 0.0f;
    for (const CityInfluenceRecord& record : cityRecords_)
        maxDefence_ = std::max(maxDefence_, record.defence);
}

// --- Defend points ------------------------------------------------------------------------

void AIManager::SetDefendPoints(const DefendPointList& points)
{
    defendPoints_.clear();
    defendPointIndex_.clear();
    defendPointValue_.clear();
    defendPointCity_.clear();
    // If a hex occurs twice, the maps keep its first entry while the list keeps both. Values
    // restart at 0, and the lists by city still hold the old points until
    // BuildDefendPointCityLists runs.
    for (const DefendPoint& point : points) {
        defendPointIndex_.emplace(point.hex, static_cast<u8>(defendPoints_.size()));
        defendPoints_.push_back(point.hex);
        defendPointCity_.emplace(point.hex, point.city);
        defendPointValue_.emplace(point.hex, 0.0f);
    }
}

void AIManager::BuildDefendPointCityLists()
{
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    // Sized before the map check, so without a map every city has an empty list rather than an
    // outdated one.
    defendPointsNearCity_.assign(cities.size(), {});
    if (!hexMap_)
        return;
    ConstCostAlg steps(1);
    for (const HexCoord& point : defendPoints_) {
        ReachSet reached;
        // Searching from the point needs one search per point; a city is near when its hex is
        // among those reached.
        hexMap_->PathExplorer()->FindReachable(reached, &point, &steps, params_.DefendPointReach);
        hexMap_->PathExplorer()->Reset();
        for (const City* city : cities) {
            const bool near = std::any_of(reached.begin(), reached.end(),
                                          [city](const std::unique_ptr<ReachStep>& step) { return step->hex == city->Hex(); });
            if (near)
                defendPointsNearCity_[city->Id()].push_back(point);
        }
    }
}

HexCoord AIManager::DefendPointHex(u8 index) const { return index < defendPoints_.size() ? defendPoints_[index] : NoHex; }

f32 AIManager::DefendPointValue(const HexCoord& hex) const
{
    const auto at = defendPointValue_.find(hex);
    return at == defendPointValue_.end() ? 0.0f : at->second;
}

PlayerIndex AIManager::DefendPointOwner(const HexCoord& hex) const
{
    const auto at = defendPointCity_.find(hex);
    // A hex that is no defend point, a point without a city and a city without an owner all give
    // NoPlayer.
    if (at == defendPointCity_.end() || !at->second || at->second->OwnerIndex() < 0)
        return NoPlayer;
    return static_cast<PlayerIndex>(at->second->OwnerIndex());
}

void AIManager::ShiftDefendPointValues(u8 cityId, f32 oldDanger, f32 newDanger)
{
    if (cityId >= defendPointsNearCity_.size() || cityId >= cityRecords_.size())
        return;
    const i32 owner = cityRecords_[cityId].city->OwnerIndex();
    for (const HexCoord& point : defendPointsNearCity_[cityId]) {
        const City* own = defendPointCity_.at(point);
        // Only a city with the same owner as the point's city counts. Adding the difference lets
        // several nearby cities share one value: danger rising from 2 to 5 adds 3 and leaves the
        // others' part alone.
        if (own && own->OwnerIndex() == owner)
            defendPointValue_[point] += newDanger - oldDanger;
    }
}
