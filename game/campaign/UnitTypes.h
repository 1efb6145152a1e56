#pragma once
// What is built into the program about unit types: their class, tier, atlas frame and nation
// restrictions; the record of their fighting values that the rules schema fills; and how
// experience levels and a city's bonuses raise those values.
#include "core/Types.h"

#include <array>
#include <map>

using UnitTypeId = i32;
using UnitClass = u32;

namespace UnitTypes {
constexpr UnitTypeId Count = 28;      // real types are 0..27
constexpr UnitTypeId Random = 28;     // a random type, in the single-battle set-up only
constexpr UnitTypeId Empty = 29;      // no unit
constexpr UnitTypeId EmptyToo = 30;   // also no unit for the emptiness tests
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

constexpr bool IsEmptyUnitType(UnitTypeId type) { return type == UnitTypes::Empty || type == UnitTypes::EmptyToo; }
constexpr bool IsMountedClass(UnitClass unitClass) { return unitClass == 2 || unitClass == 3; }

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
    bool operator==(const UnitTypeRecord&) const = default;
};

using UnitTypeTable = std::map<u32, UnitTypeRecord>;

// Campaign movement points per turn: 8, 6, 12, 12, 8 for classes 0..4; -1 for any other value.
i8 UnitClassMovement(i32 unitClass);
// Whether the nation may recruit or field the type.
bool UnitTypeAllowed(i32 type, i32 nation);
// The frame in a faction's unit atlas; a value above 27 comes back unchanged.
u32 UnitTypeFrame(u32 type);
// The smallest experience of a level: 2 for level 1, 5 for level 2, 0 otherwise.
u8 ExperienceForLevel(u8 level);
// Odd levels raise both melee values and a non-zero ranged attack by one, even levels the defence.
void ApplyLevelUps(UnitTypeRecord& rec, u8 levels);
// A city's unit bonuses: all goes to both melee values, the defence and a non-zero ranged attack;
// attack to the melee values and a non-zero ranged attack; defence to the defence.
void ApplyCityUnitBonus(UnitTypeRecord& rec, u8 all, u8 defence, u8 attack);
// The table record of the type raised by the level.
void UnitStatsForLevel(UnitTypeRecord& out, UnitTypeId type, u8 level);
// melee vs foot + melee vs mounted + defence, plus ranged attack + range when there is ammunition.
f32 RecordRating(const UnitTypeRecord& rec);
