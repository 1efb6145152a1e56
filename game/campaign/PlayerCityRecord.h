#pragma once
// What the cities manager keeps per nation: its treasury and cap, whether it holds its unique
// building, its cities in the order it acquired them and its national border pieces.
#include "campaign/CityBorders.h"
#include "core/Types.h"

#include <memory>
#include <vector>

class City;

struct PlayerCityRecord {
    u8 uniqueBuilt = 0;
    u16 treasury = 0;
    u16 treasuryCap = 0;
    std::vector<City*> cities;  // not owned
    // The edges of the nation's territory that face another owner's; empty until first built.
    std::unique_ptr<CityBorders> borders;
};
