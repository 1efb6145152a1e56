#pragma once
// The records a campaign map file is made of, as the map reader hands them to a map builder, and
// the builder interface the reader drives.
#include "campaign/CampaignObjective.h"
#include "campaign/HexCoord.h"
#include "core/Types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class City;

// The flags byte of a hex record.
namespace MapHexFlags {
constexpr u8 HasArmy = 1, HasCity = 2, Passage = 4, Blocked = 8;
}

// Objective kinds of the file; 3, 5 and 8 and above have no class and are only their kind byte.
enum MapObjectiveKind : u8 {
    CityTakenKind = 0,
    ContinuousKind = 1,
    TerritoryKind = 2,
    DefeatTribeKind = 4,
    MostCitiesKind = 6,
    SurviveKind = 7,
};

// The campaign whose map is rewritten as it is read (the first campaign, on the short
// Babylonian war's map): fixed changes to some hexes, one conquer-all objective, end year 0.
inline constexpr u32 RewrittenCampaignId = 28;
// Its hexes whose army and city are taken away.
inline constexpr HexCoord RewrittenEmptiedHexes[] = {{3, 1}, {4, 4}, {10, 8}};

struct MapUnitEntry {
    u8 type = 0;
    u8 spare = 0; // not used: every unit starts at full strength
    u8 experience = 0;
};

struct MapArmyRecord {
    u8 owner = 255;
    u8 flag = 0;
    std::vector<MapUnitEntry> units;
    std::string name;
};

// Territory entry kinds; other values are ignored.
enum MapTerritoryKind : u32 { TerritoryHex = 0, DefendPointHex = 1 };

struct MapTerritoryEntry {
    u16 column = 0;
    u16 row = 0;
    u32 kind = TerritoryHex;
};

struct MapCityRecord {
    u8 owner = 255;
    u16 gold = 0;
    std::string name;
    std::vector<std::pair<u8, u8>> buildings; // building type, level
    std::vector<MapTerritoryEntry> territory;
    // By row x 10000 + column, ascending.
    void SortTerritory();
};

struct MapHexRecord {
    // Terrain an army cannot enter.
    static constexpr u8 ImpassableTerrain = 5;

    u8 terrain = 0;
    bool hasCity = false;
    bool hasArmy = false;
    bool blocked = false; // hex flag bit 0
    bool passage = false; // hex flag bit 1
    MapArmyRecord army;
    MapCityRecord city;
    // An army may enter the hex: not impassable terrain, and not blocked without a passage.
    bool Passable() const { return terrain != ImpassableTerrain && !(blocked && !passage); }
    void ClearArmy()
    {
        hasArmy = false;
        army = MapArmyRecord{};
    }
    void ClearCity()
    {
        hasCity = false;
        city = MapCityRecord{};
    }
};

// A strategic hex of a city that the computer players defend; its index is its place in the
// campaign's sorted list.
struct DefendPoint {
    City* city = nullptr;
    HexCoord hex;
};
using DefendPointList = std::vector<DefendPoint>;

using ObjectiveList = std::vector<std::unique_ptr<CampaignObjective>>;
using ParameterList = std::vector<std::unique_ptr<CampaignParameter>>;

class HexMapBuilder {
public:
    virtual ~HexMapBuilder() = default;
    virtual void Begin() = 0;
    virtual void Finish() = 0;
    virtual void CreateMap(u16 width, u16 height) = 0;
    virtual void AddHex(u16 column, u16 row, const MapHexRecord& record) = 0;
    virtual void SetHeaderValues(u16 a, u16 b) = 0;
    virtual void AddHeaderEntry(const std::string& name, u8 x, u8 y) = 0;
    virtual void SetCampaignObjectives(u16 startYear, u16 endYear, const NationSet& nations, ParameterList parameters,
                                       ObjectiveList objectives) = 0;
};
