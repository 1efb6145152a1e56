#pragma once
// The rules tables of buildings and units as the cities manager keeps them for the whole run:
// per building type its levels (cost, build time, population requirement, prerequisites), per
// unit type its recruitment cost, population and time and the buildings it needs. Filled once
// from the rules schema and the costs file, then only read.
#include "core/Types.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

using BuildingType = u32;

// Building type ids (0..23). The unique buildings are 17..23; 15 is an empty slot and 16 no slot.
namespace BuildingTypes {
constexpr BuildingType TownHall = 0;
constexpr BuildingType Houses = 1;
constexpr BuildingType Well = 2;
constexpr BuildingType Inn = 3;
constexpr BuildingType Market = 4;
constexpr BuildingType Quarry = 5;
constexpr BuildingType Mine = 6;
constexpr BuildingType Vault = 7;
constexpr BuildingType Barracks = 8;
constexpr BuildingType IronMine = 9;
constexpr BuildingType Blacksmith = 10;
constexpr BuildingType Armoury = 11;
constexpr BuildingType Stables = 12;
constexpr BuildingType PractiseRange = 13;
constexpr BuildingType Fortification = 14;
constexpr BuildingType EmptyBuildingSlot = 15;
constexpr BuildingType NoSlot = 16;
constexpr BuildingType Castle = 17;
constexpr BuildingType IshtarGate = 18;
constexpr BuildingType Ziggurat = 19;
constexpr BuildingType Pyramid = 20;
constexpr BuildingType Tumulus = 21;
constexpr BuildingType Babel = 22;
constexpr BuildingType Palace = 23;
constexpr BuildingType FirstUnique = Castle;
constexpr BuildingType LastUnique = Palace;
constexpr BuildingType Count = 24;
} // namespace BuildingTypes

// A building type at a (minimum) level.
struct BuildingLevel {
    u32 type = 0;
    u8 level = 0;
    bool operator==(const BuildingLevel&) const = default;
};

// By type, then by level.
bool BuildingLevelLess(const BuildingLevel& a, const BuildingLevel& b);

struct BuildingLevelInfo {
    u16 population = 0;  // the city's population must be at least this
    std::vector<BuildingLevel> prerequisites;
};

// Levels 0..2 of a building type; levels at or above levelCount are not reachable.
struct BuildingRecord {
    static constexpr u8 MaxLevels = 3;
    u8 levelCount = 0;
    std::array<u16, MaxLevels> cost{};
    std::array<u8, MaxLevels> time{};  // turns
    std::array<std::optional<BuildingLevelInfo>, MaxLevels> info;
};

struct UnitCostRecord {
    u16 cost = 0;
    u16 population = 0;
    u8 time = 0;  // turns
};

// The buildings a unit type needs: those the costs file names, and all of their own
// prerequisites, each after its own.
struct UnitPrerequisites {
    std::vector<BuildingLevel> required;
    std::vector<BuildingLevel> all;
};

// Answers of the cost queries.
struct BuildingLevelCost {
    u16 cost = 0;
    u16 time = 0;
};

struct UnitCost {
    u16 cost = 0;
    u16 population = 0;
    u8 time = 0;
};

using BuildingMap = std::map<u32, BuildingRecord>;
using UnitCostMap = std::map<u32, UnitCostRecord>;
