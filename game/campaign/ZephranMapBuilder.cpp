/*
 * Turns map records into live campaign objects and hands them to the managers and containers it
 * holds by reference. CreateMap has to come first, since AddHex drops a hex while map_ is null.
 * AddHex creates the city and army of its hex and notes their owners in mapNations_. Finish makes
 * players of those owners, trims and sorts the defend points and sizes the distance tables, so it
 * belongs after the last hex and after SetCampaignObjectives, which supplies the playable nations.
 */
#include "campaign/ZephranMapBuilder.h"

#include "campaign/BuildingRules.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "campaign/UnitLite.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>

namespace {

constexpr u8 SeventhSlot = 6;
constexpr u8 OpenSlots = 6; // slots 0..5 always exist
constexpr u8 UnitStrength = 10;
constexpr const char* DelayedArmyPrefix = "Army_";

// The number at the start of text as a "%d" pattern reads it (blanks, a sign, digits), 0 when
// there is none. A number past the 32-bit range is held at its end rather than overflowing.
i64 AppearanceNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    // from_chars accepts a minus but neither blanks nor a plus, so both are skipped by hand. A
    // plus followed by a minus stays and makes the parse fail: " +12x" gives 12, "+-5" gives 0.
    if (at + 1 < text.size() && text[at] == '+' && text[at + 1] != '-')
        ++at;
    i64 value = 0;
    const std::errc error = std::from_chars(text.data() + at, text.data() + text.size(), value).ec;
    if (error == std::errc::result_out_of_range)
        return text[at] == '-' ? INT32_MIN : INT32_MAX;
    return error == std::errc() ? std::clamp<i64>(value, INT32_MIN, INT32_MAX) : 0;
}

} // namespace

ZephranMapBuilder::ZephranMapBuilder(std::unique_ptr<HexMap>& mapPlace, std::unique_ptr<MapBackground>& backgroundPlace,
                                     PlayersManager& players, CitiesManager& cities, ArmiesManager& armies,
                                     CampaignObjectives& objectives, DefendPointList& defendPoints)
    : mapPlace_(mapPlace), backgroundPlace_(backgroundPlace), players_(players), cities_(cities), armies_(armies),
      objectives_(objectives), defendPoints_(defendPoints)
{
}

bool ZephranMapBuilder::OnMap(u16 column, u16 row) const
{
    // The casts wrap, so column 260 reaches IsOnMap as 4 and may pass there; the comparisons with
    // 256 then reject it.
    return map_ && map_->IsOnMap(static_cast<u8>(column), static_cast<u8>(row)) && column < 256 && row < 256;
}

void ZephranMapBuilder::CreateMap(u16 width, u16 height)
{
    // The caller's pointer owns the map and map_ only refers to it, so the map has to stay in that
    // place while the builder is in use.
    mapPlace_ = std::make_unique<HexMap>(static_cast<u8>(width), static_cast<u8>(height));
    map_ = mapPlace_.get();
    cities_.SetHexMap(map_);
}

void ZephranMapBuilder::SetHeaderValues(u16 a, u16 b)
{
    headerA_ = a;
    headerB_ = b;
}

void ZephranMapBuilder::AddHeaderEntry(const std::string& name, u8 x, u8 y)
{
    headerEntries_.push_back(name);
    largestX_ = std::max(largestX_, x);
    largestY_ = std::max(largestY_, y);
}

void ZephranMapBuilder::AddHex(u16 column, u16 row, const MapHexRecord& record)
{
    if (!OnMap(column, row))
        return;
    CampaignNode* node = map_->HexAt(static_cast<u8>(column), static_cast<u8>(row));
    node->terrain = record.terrain;
    City* city = record.hasCity ? CreateCity(record.city) : nullptr;
    if (city)
        node->SetCity(city);
    std::unique_ptr<Army> army = record.hasArmy ? CreateArmy(record.army) : nullptr;
    if (army)
        mapNations_.insert(army->Owner());
    const HexCoord hex = node->coord;
    if (city) {
        cities_.AddCity(city->Owner(), city, hex);
        mapNations_.insert(city->Owner());
    }
    // An army on a city's hex becomes garrison: its units are copied and the Army itself ends with
    // this call, without reaching armies_.
    if (army && city) {
        for (const UnitLite* unit : army->Units())
            city->Garrison()->AddUnit(std::make_unique<UnitLite>(*unit), true);
    } else if (army) {
        Army* placed = army.get();
        armies_.AddArmy(std::move(army), hex, false);
        placed->StartTurn();
    }
    node->SetFlag(CampaignNodeFlag::Blocked, record.blocked);
    node->SetFlag(CampaignNodeFlag::Passage, record.passage);
}

// Besides returning the city, this adds its defend points to the shared list and its gold to the
// owner. AddHex still has to put the city on its node and register it with its hex.
City* ZephranMapBuilder::CreateCity(const MapCityRecord& record)
{
    std::array<BuildingLevel, City::SlotCount> slots;
    slots.fill({BuildingTypes::NoSlot, 0});
    const std::size_t listed = std::min<std::size_t>(record.buildings.size(), City::SlotCount);
    bool seventhOpen = false;
    bool eighthOpen = false;
    for (std::size_t i = 0; i < listed; ++i) {
        const auto [type, level] = record.buildings[i];
        slots[i] = {type, level};
        if (type == BuildingTypes::TownHall) {
            seventhOpen = seventhOpen || level >= 1;
            eighthOpen = eighthOpen || level >= 2;
        }
    }
    // Slots the record does not list become empty building slots if they are open and otherwise
    // stay NoSlot. With three buildings listed, one of them a level 1 town hall, indexes 3 to 6
    // open and index 7 stays closed.
    for (std::size_t i = listed; i < City::SlotCount; ++i) {
        const bool open = i < OpenSlots || (i == SeventhSlot && seventhOpen) || (i == SeventhSlot + 1 && eighthOpen);
        if (open)
            slots[i] = {BuildingTypes::EmptyBuildingSlot, 0};
    }
    std::vector<HexCoord> territory;
    std::vector<HexCoord> points;
    SplitTerritory(record, territory, points);
    City* city = new City(record.name, record.owner, slots, std::move(territory), map_);
    for (const HexCoord& point : points)
        defendPoints_.push_back({city, point});
    // The amount is passed as a signed 16-bit value, so 40000 in the record becomes 32767 instead
    // of turning negative.
    cities_.AddGold(record.owner, static_cast<i16>(std::min<u16>(record.gold, 0x7FFF)), true);
    return city;
}

// The record is taken by value so that sorting leaves the caller's copy alone. Both lists keep the
// sorted order; entries off the map or of another kind are dropped.
void ZephranMapBuilder::SplitTerritory(MapCityRecord record, std::vector<HexCoord>& territory,
                                       std::vector<HexCoord>& points) const
{
    record.SortTerritory();
    for (const MapTerritoryEntry& entry : record.territory) {
        const u8 column = static_cast<u8>(entry.column);
        const u8 row = static_cast<u8>(entry.row);
        if (!map_ || !map_->IsOnMap(column, row))
            continue;
        if (entry.kind == TerritoryHex)
            territory.push_back({column, row});
        else if (entry.kind == DefendPointHex)
            points.push_back({column, row});
    }
}

std::unique_ptr<Army> ZephranMapBuilder::CreateArmy(const MapArmyRecord& record)
{
    i64 appearance = 0;
    const std::string& name = record.name;
    // Under special rules "Army_<n>" names an army that appears after n - 1 turns.
    if (GameModeSettings::Instance()->SpecialRules() && name.size() > 5 && name.rfind(DelayedArmyPrefix, 0) == 0)
        appearance = AppearanceNumber(std::string_view(name).substr(5));
    // "Army_3" gives 2 and "Army_300" is held at 255. A zero, negative or unreadable number gives
    // 0, the same as an ordinary army.
    const u8 limit = appearance > 0 ? static_cast<u8>(std::min<i64>(appearance - 1, 255)) : 0;
    auto army = std::make_unique<Army>(record.owner, false, limit);
    for (const MapUnitEntry& unit : record.units)
        army->AddUnit(std::make_unique<UnitLite>(record.owner, unit.type, unit.experience, UnitStrength), true);
    return army;
}

void ZephranMapBuilder::SetCampaignObjectives(u16 startYear, u16 endYear, const NationSet& nations,
                                              ParameterList parameters, ObjectiveList objectives)
{
    objectives_.SetYears(startYear, endYear);
    objectives_.SetParameters(std::move(parameters));
    objectives_.SetObjectives(std::move(objectives));
    playable_ = nations;
}

void ZephranMapBuilder::Finish()
{
    if (map_) {
        backgroundPlace_ = std::make_unique<MapBackground>(map_->Width(), map_->Height());
    }
    for (NationId nation : mapNations_)
        players_.AddComputerPlayer(nation, playable_.count(nation) > 0);
    // Drops defend points that lie on their city's own hex. This waits until here because
    // CreateCity stores the points before AddCity is given the city's hex.
    std::erase_if(defendPoints_, [](const DefendPoint& point) { return point.city && point.city->Hex() == point.hex; });
    std::stable_sort(defendPoints_.begin(), defendPoints_.end(),
                     [](const DefendPoint& a, const DefendPoint& b) { return HexCoordLess(a.hex, b.hex); });
    armies_.SetPlayers();
    cities_.SetPlayers();
    headerA_ = headerB_ = 0;
    headerEntries_.clear();
    largestX_ = largestY_ = 0;
    mapNations_.clear();
    cities_.RecomputeTreasuryCaps();
    // Done last, as the number of defend points is final only after the removal above.
    if (map_)
        map_->SetDistanceTableSizes(static_cast<u8>(cities_.AllCities().size()), static_cast<u8>(defendPoints_.size()));
}
