/*
 * Loads a campaign map in two stages: the whole file is first read into a Contents record and
 * checked, and only then are the map, cities and objectives built from it. The read methods share
 * one file position, so they must consume fields in exactly the stored order, including values
 * nobody keeps. A bad value goes through Refuse, and the outer loops stop once the file has
 * failed. One campaign has some hexes and its objectives replaced on the way. For a continued game
 * the saved state is loaded last, over the finished map.
 */
#include "campaign/CampaignMapReader.h"

#include "campaign/BuildingRules.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SerializationUtils.h"

#include <algorithm>
#include <set>

namespace {

// The hexes the rewritten campaign changes.
constexpr HexCoord WestCity{1, 1};
constexpr HexCoord EastCity{10, 3};
constexpr HexCoord EastDefendPoint{11, 4};
// Splits the map between the two cities: columns 0 to 5 go to WestCity, 6 up to the last to
// EastCity.
constexpr u8 WestLastColumn = 5;
constexpr MapUnitEntry EastUnit{2, 10, 0};

bool Is(u16 column, u16 row, HexCoord hex)
{
    return column == hex.column && row == hex.row;
}

// Appends every hex of the columns first to last, both included; nothing when first is above last.
// The bound of 256 also ends the loop for a last of 65535, which a 16-bit column could never
// exceed.
void AppendColumns(std::vector<MapTerritoryEntry>& territory, u16 first, u16 last, u16 height)
{
    for (u16 column = first; column <= last && column < 256; ++column)
        for (u16 row = 0; row < height; ++row)
            territory.push_back({column, row, TerritoryHex});
}

// Odd rows are one hex shorter: at width 10, row 0 has columns 0 to 9 and row 1 only 0 to 8.
bool OnMap(u16 column, u16 row, u8 width, u8 height)
{
    return row < height && column < width - (row % 2);
}

} // namespace

// Changes a record just read, for the rewritten campaign alone. Each hex falls into at most one
// case: emptied, west city or east city, and the emptied list is asked first.
void PatchHexForCampaign(u32 campaignId, u16 column, u16 row, MapHexRecord& record, u16 width, u16 height)
{
    if (campaignId != RewrittenCampaignId)
        return;
    if (std::any_of(std::begin(RewrittenEmptiedHexes), std::end(RewrittenEmptiedHexes), [&](HexCoord hex) { return Is(column, row, hex); })) {
        record.ClearArmy();
        record.ClearCity();
    } else if (Is(column, row, WestCity)) {
        std::vector<MapTerritoryEntry>& territory = record.city.territory;
        // Only plain territory is replaced; entries of other kinds, such as defend points, stay.
        std::erase_if(territory, [](const MapTerritoryEntry& entry) { return entry.kind == TerritoryHex; });
        AppendColumns(territory, 0, WestLastColumn, height);
    } else if (Is(column, row, EastCity)) {
        record.army.units.assign(1, EastUnit);
        // This assignment drops the whole old territory, so it has to come before the columns are
        // appended.
        record.city.territory.assign(1, {EastDefendPoint.column, EastDefendPoint.row, DefendPointHex});
        // With width 0, width - 1 would turn into 65535 as a 16-bit number. At width 12 the
        // columns 6 to 11 are added.
        if (width > 0)
            AppendColumns(record.city.territory, WestLastColumn + 1, static_cast<u16>(width - 1), height);
        record.city.buildings.assign(1, {BuildingTypes::TownHall, 0});
    }
}

// Orders by row, then column, through one key that holds for columns below 10000: column 9 of row
// 1 gives 10009 and comes before column 3 of row 2 with 20003. Entries of the same hex keep their
// order.
void MapCityRecord::SortTerritory()
{
    std::stable_sort(territory.begin(), territory.end(), [](const MapTerritoryEntry& a, const MapTerritoryEntry& b) {
        return a.row * 10000u + a.column < b.row * 10000u + b.column;
    });
}

// Returns false in every case, so that a check can reject the file and leave in one statement.
bool CampaignMapReader::Refuse(const std::string& reason)
{
    file_->Reject(reason);
    return false;
}

// A text is a length byte followed by that many bytes, so at most 255.
std::string CampaignMapReader::ReadText()
{
    const u8 length = file_->ReadU8();
    return file_->ReadString(length);
}

// Takes four bytes from the file but keeps only the low byte of each number.
HexCoord CampaignMapReader::ReadHexCoord()
{
    const u16 column = file_->ReadU16();
    const u16 row = file_->ReadU16();
    return {static_cast<u8>(column), static_cast<u8>(row)};
}

std::vector<HexCoord> CampaignMapReader::ReadHexList()
{
    const u8 count = file_->ReadU8();
    std::vector<HexCoord> list;
    // The count is held against four bytes a hex before the loop trusts it; if they do not fit,
    // the list stays empty.
    if (!file_->HasRoomFor(count, 4))
        return list;
    for (u8 i = 0; i < count; ++i)
        list.push_back(ReadHexCoord());
    return list;
}

// Keeps two header values and reads past the entries. Three bytes is only the least an entry
// takes, a length byte and two more, so the loop still has to watch for failure as the texts use
// up the file.
void CampaignMapReader::ReadHeader(Contents& contents)
{
    const u16 entries = file_->ReadU16();
    contents.a = file_->ReadU16();
    contents.b = file_->ReadU16();
    if (!file_->HasRoomFor(entries, 3))
        return;
    for (u16 i = 0; i < entries && !file_->Failed(); ++i) {
        ReadText();
        file_->ReadU8();
        file_->ReadU8();
    }
}

void CampaignMapReader::ReadArmyRecord(MapArmyRecord& army)
{
    army.name = ReadText();
    army.owner = file_->ReadU8();
    army.flag = file_->ReadU8() != 0 ? 1 : 0;
    const u8 count = file_->ReadU8();
    if (!file_->HasRoomFor(count, 3))
        return;
    for (u8 i = 0; i < count; ++i) {
        MapUnitEntry unit;
        unit.type = file_->ReadU8();
        unit.spare = file_->ReadU8();
        unit.experience = file_->ReadU8();
        // The type is checked before the unit is stored, so a stored unit always has a type below
        // UnitTypeCount.
        if (unit.type >= UnitTypeCount) {
            Refuse("unit type " + std::to_string(unit.type) + " does not exist");
            return;
        }
        army.units.push_back(unit);
    }
    // The owner is checked after the units, so units may already be in the record when the map is
    // refused.
    if (army.owner >= NationEntries)
        Refuse("an army belongs to nation " + std::to_string(army.owner) + ", which does not exist");
}

void CampaignMapReader::ReadCityRecord(MapCityRecord& city)
{
    city.owner = file_->ReadU8();
    city.gold = file_->ReadU16();
    city.name = ReadText();
    if (city.owner >= NationEntries) {
        Refuse("city " + city.name + " belongs to nation " + std::to_string(city.owner) + ", which does not exist");
        return;
    }
    const u8 buildings = file_->ReadU8();
    if (!file_->HasRoomFor(buildings, 2))
        return;
    for (u8 i = 0; i < buildings; ++i) {
        const u8 type = file_->ReadU8();
        const u8 level = file_->ReadU8();
        // NoSlot is refused by name because its id, 16, lies between valid types.
        if (type >= BuildingTypeCount || type == BuildingTypes::NoSlot || level > MaxBuildingLevel) {
            Refuse("city " + city.name + " lists building " + std::to_string(type) + " at level " +
                   std::to_string(level) + ", which does not exist");
            return;
        }
        city.buildings.emplace_back(type, level);
    }
    const u16 entries = file_->ReadU16();
    // An entry takes five bytes: two for the column, two for the row and one for the kind.
    if (!file_->HasRoomFor(entries, 5))
        return;
    for (u16 i = 0; i < entries; ++i) {
        MapTerritoryEntry entry;
        entry.column = file_->ReadU16();
        entry.row = file_->ReadU16();
        entry.kind = file_->ReadU8();
        city.territory.push_back(entry);
    }
}

// Terrain and flags are present for every hex; the flags tell which records follow, the army's
// before the city's.
void CampaignMapReader::ReadHex(MapHexRecord& record)
{
    record.terrain = file_->ReadU8();
    const u8 flags = file_->ReadU8();
    record.blocked = (flags & MapHexFlags::Blocked) != 0;
    record.passage = (flags & MapHexFlags::Passage) != 0;
    if (flags & MapHexFlags::HasArmy) {
        ReadArmyRecord(record.army);
        record.hasArmy = true;
    }
    // After a refused army the file position no longer marks the start of a city, so none is read.
    if ((flags & MapHexFlags::HasCity) && !file_->Failed()) {
        ReadCityRecord(record.city);
        record.hasCity = true;
    }
}

// Kinds 0 and 2 share one layout and differ only in the class made. A kind other than 0, 1 or 2
// takes up its kind byte and adds nothing.
void CampaignMapReader::ReadParameters(Contents& contents)
{
    const u8 count = file_->ReadU8();
    for (u8 i = 0; i < count && !file_->Failed(); ++i) {
        const u8 kind = file_->ReadU8();
        if (kind == 0 || kind == 2) {
            const u16 value = file_->ReadU16();
            const u8 a = file_->ReadU8();
            const u8 b = file_->ReadU8();
            if (kind == 0)
                contents.parameters.push_back(std::make_unique<ArmyAppearanceParam>(value, a, b));
            else
                contents.parameters.push_back(std::make_unique<WageWarParam>(value, a, b));
        } else if (kind == 1) {
            // The values are read into locals first because C++ does not fix the order in which
            // function arguments are evaluated, and the file order must hold.
            const u16 value = file_->ReadU16();
            const u8 nation = file_->ReadU8();
            const HexCoord city = ReadHexCoord();
            contents.parameters.push_back(std::make_unique<CityConqueredParam>(value, nation, city));
        }
    }
}

// Null can mean a refused map or a kind without a class; the caller tells them apart by whether
// the file has failed.
std::unique_ptr<CampaignObjective> CampaignMapReader::ReadObjective(u8 kind)
{
    switch (kind) {
    case CityTakenKind:
        return std::make_unique<CityTakenObjective>(ReadHexCoord());
    case ContinuousKind: {
        // Read on its own line so that it is taken from the file before the list of hexes.
        const u8 rounds = file_->ReadU8();
        return std::make_unique<ContinuouslyControlCitiesObjective>(rounds, ReadHexList());
    }
    case TerritoryKind: {
        const u8 percentage = file_->ReadU8();
        return std::make_unique<ControlTerritoryObjective>(percentage, ReadHexList());
    }
    case DefeatTribeKind: {
        const u16 year = file_->ReadU16();
        const u8 target = file_->ReadU8();
        if (target >= NationEntries) {
            Refuse("an objective names nation " + std::to_string(target) + ", which does not exist");
            return nullptr;
        }
        return std::make_unique<DefeatTribeObjective>(year, target);
    }
    case MostCitiesKind:
        return std::make_unique<MostControlledHexObjective>(file_->ReadU16());
    case SurviveKind:
        return std::make_unique<SurviveObjective>(file_->ReadU16());
    default:
        return nullptr; // kinds without a class are only their kind byte
    }
}

void CampaignMapReader::ReadObjectives(Contents& contents)
{
    // Objectives from the map are the single player's: a hot-seat game, and humans allied against
    // the computers, have their own.
    const GameModeSettings* settings = GameModeSettings::Instance();
    const bool keep = !settings->IsMultiplayer() && !settings->HumanAlliance();
    const u8 count = file_->ReadU8();
    for (u8 i = 0; i < count && !file_->Failed(); ++i) {
        // An objective is read even when it will not be kept: the next one starts where it ends,
        // and a wrong nation in it still refuses the map.
        std::unique_ptr<CampaignObjective> objective = ReadObjective(file_->ReadU8());
        if (objective && keep)
            contents.objectives.push_back(std::move(objective));
    }
}

// Reads everything in file order without touching the map or the managers, so a false result
// leaves nothing to undo there.
bool CampaignMapReader::ReadContents(Contents& contents)
{
    const u32 campaign = GameModeSettings::Instance()->CampaignId();
    ReadHeader(contents);
    const u16 width = file_->ReadU16();
    const u16 height = file_->ReadU16();
    contents.width = static_cast<u8>(width);
    contents.height = static_cast<u8>(height);
    if (file_->Failed())
        return false;
    if (contents.width == 0 || contents.height == 0 || contents.width > MaxSide || contents.height > MaxSide)
        return Refuse("a map of " + std::to_string(contents.width) + " x " + std::to_string(contents.height) +
                      " hexes is outside 1 to " + std::to_string(MaxSide) + " a side");
    const u32 records = static_cast<u32>(contents.width) * contents.height;
    // Each hex takes at least two bytes, terrain and flags; checking this first avoids making room
    // for hexes the file cannot hold.
    if (!file_->HasRoomFor(records, 2))
        return false;
    contents.hexes.resize(records);
    for (u16 row = 0; row < contents.height && !file_->Failed(); ++row) {
        for (u16 column = 0; column < contents.width && !file_->Failed(); ++column) {
            // Hexes lie row by row: at width 20, column 3 of row 2 is record 43.
            MapHexRecord& record = contents.hexes[row * contents.width + column];
            ReadHex(record);
            // Patched at once, so that the limits checked at the end count the changed hexes.
            PatchHexForCampaign(campaign, column, row, record, contents.width, contents.height);
        }
    }
    contents.startYear = file_->ReadU16();
    contents.endYear = file_->ReadU16();
    // A counted run of bytes that is read only to reach the parameters behind it.
    const u8 skipped = file_->ReadU8();
    for (u8 i = 0; i < skipped; ++i)
        file_->ReadU8();
    ReadParameters(contents);
    ReadObjectives(contents);
    if (file_->Failed())
        return false;
    const std::string limits = CheckLimits(contents);
    return limits.empty() || Refuse(limits);
}

// Gives the first limit broken as a text, or an empty text when all hold.
std::string CampaignMapReader::CheckLimits(const Contents& contents) const
{
    std::size_t cities = 0;
    std::size_t armies = 0;
    std::set<NationId> nations;
    for (u16 row = 0; row < contents.height; ++row) {
        for (u16 column = 0; column < contents.width; ++column) {
            const MapHexRecord& record = contents.hexes[row * contents.width + column];
            // Records past the end of a shorter odd row exist in the file but do not count.
            if (!OnMap(column, row, contents.width, contents.height))
                continue;
            if (record.hasCity) {
                ++cities;
                nations.insert(record.city.owner);
            }
            if (record.hasArmy) {
                // An army on a city's hex is not counted as an army, though its owner still counts
                // as a nation: a city of nation 3 with an army of nation 5 makes one city, no army
                // and two nations.
                armies += record.hasCity ? 0 : 1;
                nations.insert(record.army.owner);
            }
        }
    }
    if (cities == 0 || cities > MaxCities)
        return "the map holds " + std::to_string(cities) + " cities, not 1 to " + std::to_string(MaxCities);
    if (nations.size() > MaxNations)
        return "the map holds " + std::to_string(nations.size()) + " nations, more than " + std::to_string(MaxNations);
    if (armies > MaxArmies)
        return "the map holds " + std::to_string(armies) + " armies, more than " + std::to_string(MaxArmies);
    return {};
}

// Adds to the objectives already taken from the map. The rewritten campaign comes last because it
// clears the list, the map's own objectives and those just added included, and leaves one conquest
// objective.
void CampaignMapReader::AddGameModeObjectives(ObjectiveList& objectives, const NationSet& nations) const
{
    const GameModeSettings* settings = GameModeSettings::Instance();
    if (settings->SpecialRules() && !nations.empty())
        objectives.push_back(std::make_unique<FixedArmySurviveObjective>(*nations.begin()));
    if (settings->IsMultiplayer())
        objectives.push_back(std::make_unique<ConquerAllCitiesAndArmiesObjective>(nations, settings->HumanAlliance()));
    if (settings->CampaignId() == RewrittenCampaignId) {
        objectives.clear();
        objectives.push_back(std::make_unique<ConquerAllCitiesAndArmiesObjective>(nations, settings->HumanAlliance()));
    }
}

// Returns true only when the map was built and, for a continued game, its save was loaded;
// otherwise error_ holds the reason. The screen is needed only for loading a save and is forgotten
// on both ways out.
bool CampaignMapReader::Read(HexMapBuilder& builder)
{
    Contents contents;
    const bool sound = ReadContents(contents);
    // The reason is copied out before the file is closed.
    error_ = file_->Error();
    file_->Close();
    // Building has not begun here, so a bad file leaves the builder and the current campaign as
    // they were.
    if (!sound) {
        screen_ = nullptr;
        return false;
    }
    const u32 campaign = GameModeSettings::Instance()->CampaignId();
    builder.Begin();
    builder.SetHeaderValues(contents.a, contents.b);
    builder.CreateMap(contents.width, contents.height);
    for (u16 row = 0; row < contents.height; ++row)
        for (u16 column = 0; column < contents.width; ++column)
            builder.AddHex(column, row, contents.hexes[row * contents.width + column]);
    // Numbering goes by hex, so it has to wait until every city has been added, and it comes
    // before a save is loaded over them.
    CitiesManager::Instance()->IndexCities();
    NationSet nations;
    for (NationId nation : GameModeSettings::CampaignNations(campaign))
        nations.insert(nation);
    AddGameModeObjectives(contents.objectives, nations);
    const u16 endYear = campaign == RewrittenCampaignId ? 0 : contents.endYear;
    // The parameters and objectives are moved out, so contents no longer holds them after this
    // call.
    builder.SetCampaignObjectives(contents.startYear, endYear, nations, std::move(contents.parameters),
                                  std::move(contents.objectives));
    builder.Finish();
    // A continued game: the saved state goes over the cities and armies just built.
    GameModeSettings* settings = GameModeSettings::Instance();
    // A new game counts as loaded without asking the save manager. A failed load returns false
    // although the map has already been built.
    const bool loaded = !settings->LoadingSavedGame() ||
                        SaveGameManager::Instance()->LoadSlotFile(settings->CurrentSlot(), screen_);
    if (!loaded)
        error_ = SaveGameManager::Instance()->LastError();
    screen_ = nullptr;
    return loaded;
}
