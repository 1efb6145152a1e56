#pragma once
// What is built into the program about unit types: their class and tier, and the record of their
// fighting values that the rules schema fills.
#include "core/Types.h"

#include <array>
#include <map>

using UnitTypeId = i32;
using UnitClass = u32;

namespace UnitTypes {
constexpr UnitTypeId Count = 28;      // real types are 0..27
constexpr UnitTypeId Random = 28;     // a random type, in the single-battle set-up only
constexpr UnitTypeId Empty = 29;      // no unit
constexpr UnitClass NoClass = 100;    // the class of a type outside 0..27
} // namespace UnitTypes

namespace UnitTypesDetail {
constexpr std::array<u8, UnitTypes::Count> Classes{1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 3,
                                                   3, 2, 2, 3, 3, 3, 2, 2, 4, 4, 4, 4, 4, 4};
constexpr std::array<u8, UnitTypes::Count> Tiers{0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 1,
                                                 1, 2, 2, 2, 2, 3, 4, 5, 1, 1, 2, 3, 4, 4};
} // namespace UnitTypesDetail

// 0..4 for a real type; 100 for anything else. Classes 2 and 3 are mounted, 0, 1 and 4 on foot.
constexpr UnitClass UnitTypeClass(i32 type)
{
    return type >= 0 && type < UnitTypes::Count ? UnitTypesDetail::Classes[static_cast<std::size_t>(type)]
                                                : UnitTypes::NoClass;
}

// 0..5; 0 for anything outside 0..27.
constexpr u8 UnitTypeTier(i32 type)
{
    return type >= 0 && type < UnitTypes::Count ? UnitTypesDetail::Tiers[static_cast<std::size_t>(type)] : 0;
}

// The fighting values of one unit type, copied wherever bonuses are applied.
struct UnitTypeRecord {
    UnitClass unitClass = UnitTypes::NoClass;
    u8 battleMove = 0;
    u8 meleeVsFoot = 0;     // against classes 0, 1, 4
    u8 meleeVsMounted = 0;  // against classes 2, 3
    u8 defence = 0;
    u8 rangedAttack = 0;  // 0 = none
    u8 range = 0;
    u8 ammunition = 0;  // shots per battle, 0 = none
};

using UnitTypeTable = std::map<u32, UnitTypeRecord>;

// Whether the nation may recruit or field the type.
bool UnitTypeAllowed(i32 type, i32 nation);
