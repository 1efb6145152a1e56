/*
 * Answers questions about unit types from fixed tables and raises fighting values for levels and
 * city bonuses. The raising functions change the record they are given, so they need a copy, as
 * UnitStatsForLevel makes from the record of ArmiesManager. Sums are stored in 8 bits without a
 * cap and must stay below 256.
 */
#include "campaign/UnitTypes.h"

#include "campaign/ArmiesManager.h"

#include <array>

namespace {
// Indexed by type; each frame from 0 to 27 occurs once, so no two types share one.
constexpr std::array<u8, UnitTypes::Count> FrameOfType = {
    18, 3, 13, 4, 10, 1, 14, 26, 24, 12, 0, 25, 2, 6, 5, 7, 19, 17, 16, 11, 9, 8, 15, 23, 27, 22, 20, 21,
};
constexpr std::array<i8, 5> MovementOfClass = {8, 6, 12, 12, 8};

// A type fielded by one nation only (only = true) or by every nation but some.
struct Restriction {
    i32 type;
    bool only;
    std::array<i32, 2> nations;
    // How many of nations count; the rest is filler and is not compared.
    u8 count;
};
// One entry per type, since UnitTypeAllowed stops at the first match.
constexpr std::array<Restriction, 10> Restrictions = {{
    {4, true, {15, 0}, 1},
    {5, false, {15, 0}, 1},
    {8, false, {3, 12}, 2},
    {9, true, {3, 0}, 1},
    {10, true, {12, 0}, 1},
    {13, false, {11, 16}, 2},
    {14, true, {11, 0}, 1},
    {15, true, {16, 0}, 1},
    {26, false, {13, 0}, 1},
    {27, true, {13, 0}, 1},
}};
} // namespace

i8 UnitClassMovement(i32 unitClass)
{
    return unitClass >= 0 && unitClass < 5 ? MovementOfClass[static_cast<size_t>(unitClass)] : -1;
}

bool UnitTypeAllowed(i32 type, i32 nation)
{
    for (const Restriction& r : Restrictions) {
        if (r.type != type)
            continue;
        bool listed = false;
        for (u8 i = 0; i < r.count; ++i)
            listed = listed || r.nations[i] == nation;
        // Type 4 is for nation 15 alone: listed there, it is allowed, and elsewhere not. Type 8 is
        // the reverse: listed for nations 3 and 12, it is refused to them.
        return r.only == listed;
    }
    return true;
}

u32 UnitTypeFrame(u32 type)
{
    return type < static_cast<u32>(UnitTypes::Count) ? FrameOfType[type] : type;
}

u8 ExperienceForLevel(u8 level)
{
    return level == 1 ? 2 : level == 2 ? 5 : 0;
}

void ApplyLevelUps(UnitTypeRecord& rec, u8 levels)
{
    u8 attack = 0;
    u8 defence = 0;
    // Two levels give attack 1 and defence 1; three would give 2 and 1.
    for (u32 i = 1; i <= levels; ++i)
        ++(i % 2 == 1 ? attack : defence);
    rec.meleeVsFoot = static_cast<u8>(rec.meleeVsFoot + attack);
    rec.meleeVsMounted = static_cast<u8>(rec.meleeVsMounted + attack);
    // 0 means no ranged attack, and a level must not create one.
    if (rec.rangedAttack != 0)
        rec.rangedAttack = static_cast<u8>(rec.rangedAttack + attack);
    rec.defence = static_cast<u8>(rec.defence + defence);
}

void ApplyCityUnitBonus(UnitTypeRecord& rec, u8 all, u8 defence, u8 attack)
{
    // With all 1, defence 0 and attack 2, the melee values rise by 3 and the defence by 1.
    const u8 offence = static_cast<u8>(all + attack);
    rec.meleeVsFoot = static_cast<u8>(rec.meleeVsFoot + offence);
    rec.meleeVsMounted = static_cast<u8>(rec.meleeVsMounted + offence);
    rec.defence = static_cast<u8>(rec.defence + all + defence);
    if (rec.rangedAttack != 0)
        rec.rangedAttack = static_cast<u8>(rec.rangedAttack + offence);
}

void UnitStatsForLevel(UnitTypeRecord& out, UnitTypeId type, u8 level)
{
    out = ArmiesManager::Instance()->UnitTypeRecordOf(type);
    ApplyLevelUps(out, level);
}

f32 RecordRating(const UnitTypeRecord& rec)
{
    i32 rating = rec.meleeVsFoot + rec.meleeVsMounted + rec.defence;
    // Melee 3 and 2 with defence 4 rate 9; ranged attack 5 and range 6 add 11, but only with
    // ammunition.
    if (rec.ammunition != 0)
        rating += rec.rangedAttack + rec.range;
    return static_cast<f32>(rating);
}
