#pragma once
// Cities for the tests of the campaign model: a building specification from a short list, and
// cities made from one.
#include "campaign/City.h"

#include <array>
#include <initializer_list>
#include <memory>

namespace citytest {

// The buildings in slots 0, 1, ...; the other slots up to 5 are empty building slots and 6 and 7
// do not exist (a level-1 or level-2 town hall opens them).
inline std::array<BuildingLevel, City::SlotCount> Spec(std::initializer_list<BuildingLevel> buildings)
{
    std::array<BuildingLevel, City::SlotCount> spec;
    for (u8 slot = 0; slot < City::SlotCount; ++slot)
        spec[slot] = {slot < 6 ? BuildingTypes::EmptyBuildingSlot : BuildingTypes::NoSlot, 0};
    u8 slot = 0;
    for (const BuildingLevel& building : buildings)
        spec[slot++] = building;
    return spec;
}

// A city of the nation that no manager holds.
inline std::unique_ptr<City> LooseCity(NationId owner, std::initializer_list<BuildingLevel> buildings)
{
    return std::make_unique<City>("Loose", owner, Spec(buildings), std::vector<HexCoord>{}, nullptr);
}

} // namespace citytest
