#pragma once
// What the cities manager keeps per nation: its treasury and cap, whether it holds its unique
// building, and its cities in the order it acquired them.
#include "core/Types.h"

#include <vector>

class City;

struct PlayerCityRecord {
    u8 uniqueBuilt = 0;
    u16 treasury = 0;
    u16 treasuryCap = 0;
    std::vector<City*> cities;  // not owned
};
