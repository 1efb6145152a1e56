#pragma once
// The small ids the campaign model keys everything by.
#include "core/Types.h"

// A nation of the campaign rules, 0..43; 55 means no player or all players. City and army
// owners are nations.
using NationId = u8;
// A player's place in the players list, 0..15: its colour, army atlas and turn order.
using PlayerIndex = u8;

inline constexpr NationId NoNation = 55;
// The per-nation tables of the cities and armies managers hold these nations.
inline constexpr NationId NationEntries = 44;
