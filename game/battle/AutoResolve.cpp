/*
 * Plays out a whole battle in one call. AutoResolveBattle fills a Resolution with both groups, the
 * hit chance, the terrain and the show flag, and Fight runs the exchanges and records the falls in
 * it. With two armies SettleArmies then turns those records into experience and removals, so the
 * battle units must outlive the fight. BattleGround::AutoResolve sends the units of the grid down
 * the same path. The groups only borrow their units.
 */
#include "battle/AutoResolve.h"

#include "battle/BattleCombat.h"
#include "battle/BattleGround.h"
#include "battle/BattleUnit.h"
#include "battle/ShuffleRandom.h"
#include "campaign/Army.h"
#include "campaign/UnitLite.h"
#include "core/GameRandom.h"

#include <array>

namespace {
// Fight finds the opposing group as 1 - g, which works for exactly two groups.
constexpr u32 GroupCount = 2;
// A target returns fire only when its effective range is at least this distance.
constexpr i32 FiringDistance = 2;
constexpr u32 LastCampaignTerrain = 6;
// Battle terrain by campaign terrain 0..6.
constexpr std::array<i32, LastCampaignTerrain + 1> TerrainOfCampaignTerrain = {0, 1, 2, 3, 4, 0, 0};
constexpr u8 ExtraHitChance = 14;

// A unit that fell and the unit that struck it down.
struct Fall {
    // Both pointers are borrowed and stay usable only while the battle units exist.
    BattleUnit* fallen;
    BattleUnit* killer;
};

struct Resolution {
    std::array<BattleUnitList, GroupCount> groups;
    // An index into groups; a value other than 0 or 1 favours neither.
    i8 favouredGroup = 0;
    // Zero leaves the choice to ExchangeHitChance.
    u8 chance = 0;
    i32 terrain = 0;
    u8 show = 0;
    // By the group of the fallen, in the order they fell.
    std::array<std::vector<Fall>, GroupCount> falls;
};

// One exchange: a shooter with ammunition fires from two steps away, everyone else strikes in
// melee; both stand on the battle's terrain.
void Exchange(BattleUnit& attacker, BattleUnit& defender, u8 chance, const Resolution& r)
{
    // Shots and return fire both spend ammunition, so a shooter turns to melee once it runs out.
    // The 1 is the quiet flag: deaths are not announced from here.
    if (attacker.Ammunition() > 0)
        defender.ReceiveRangedAttack(attacker, FiringDistance, r.terrain, r.terrain, 1, chance, r.show);
    else
        defender.ReceiveMeleeAttack(attacker, r.terrain, r.terrain, 1, chance, r.show);
}

// Replaces entry i with the list's last one.
void RemoveEntry(std::vector<u8>& list, std::size_t i)
{
    // The order of the list is lost, which does no harm because Fight shuffles the attackers
    // before each of their turns. The list must not be empty.
    list[i] = list.back();
    list.pop_back();
}

// Works on lists of indices into the groups, so removing the dead leaves the groups untouched. The
// indices are u8, which limits a group to 256 units.
void Fight(Resolution& r)
{
    std::array<std::vector<u8>, GroupCount> alive;
    for (u32 g = 0; g < GroupCount; ++g) {
        for (std::size_t i = 0; i < r.groups[g].size(); ++i) {
            // A list from the battleground can contain units that fell earlier; they must neither
            // attack nor be drawn as targets.
            if (r.groups[g][i]->Strength() != 0)
                alive[g].push_back(static_cast<u8>(i));
        }
    }
    while (!alive[0].empty() && !alive[1].empty()) {
        for (u32 g = 0; g < GroupCount; ++g) {
            const u32 h = 1 - g;
            ShuffleRandom::Shuffle(alive[g]);
            // An exchange uses one chance for both directions, so a defender answers with the
            // chance of the group attacking it.
            const u8 chance = static_cast<i32>(g) == r.favouredGroup ? r.chance : 0;
            for (std::size_t k = 0; k < alive[g].size(); ++k) {
                const std::size_t j = static_cast<u8>(GameRandom::Next() % alive[h].size());
                BattleUnit* attacker = r.groups[g][alive[g][k]];
                BattleUnit* defender = r.groups[h][alive[h][j]];
                Exchange(*attacker, *defender, chance, r);
                // At most one of the two can die, since a dead target does not answer. When k is
                // 0, k-- wraps around and the loop's ++k brings it back to 0.
                if (!attacker->IsAlive()) {
                    r.falls[g].push_back({attacker, defender});
                    // The unit moved into its place attacks next.
                    RemoveEntry(alive[g], k--);
                } else if (!defender->IsAlive()) {
                    r.falls[h].push_back({defender, attacker});
                    RemoveEntry(alive[h], j);
                }
                // Leaving here keeps the modulo above from dividing by an empty group's size.
                if (alive[g].empty() || alive[h].empty())
                    return;
            }
        }
    }
}

i32 BattleTerrainFor(i32 terrain, u32 campaignTerrain)
{
    // Unassigned with campaign terrain 3 gives 3 and with 5 gives 0; with 7 it stays Unassigned. A
    // painted terrain passes through unchanged.
    if (terrain == BattleTerrain::Unassigned && campaignTerrain <= LastCampaignTerrain)
        return TerrainOfCampaignTerrain[campaignTerrain];
    return terrain;
}
} // namespace

// Only for lists that own their units. The lists Fight works on borrow from unique_ptr owners and
// would be deleted twice.
void DeleteBattleUnits(BattleUnitList& units)
{
    for (BattleUnit* unit : units)
        delete unit;
    units.clear();
}

namespace {
using MadeUnits = std::array<std::vector<std::unique_ptr<BattleUnit>>, GroupCount>;

// With armies: the killers gain a point of experience for each unit they struck down, the battle
// units go, and the fallen leave their armies, the last to fall first.
void SettleArmies(const Resolution& r, MadeUnits& made, std::array<Army*, GroupCount> armies, u8 notify)
{
    std::array<std::vector<UnitLite*>, GroupCount> fallen;
    for (u32 g = 0; g < GroupCount; ++g) {
        for (const Fall& fall : r.falls[g]) {
            // A killer that fell later is still in its army at this point, so it gets its point
            // before it is removed.
            fall.killer->Source()->AddExperience(1);
            fallen[g].push_back(fall.fallen->Source());
        }
    }
    // The sources were collected above because the pointers in r.groups and r.falls dangle from
    // here on.
    for (auto& units : made)
        units.clear();
    for (u32 g = 0; g < GroupCount; ++g) {
        for (auto unit = fallen[g].rbegin(); unit != fallen[g].rend(); ++unit)
            armies[g]->RemoveUnit(*unit, true, notify);
    }
}
} // namespace

void AutoResolveBattle(Army* armyA, Army* armyB, BattleUnitList* unitsA, BattleUnitList* unitsB, i8 favouredGroup,
                       u8 chance, i32 terrain, u32 campaignTerrain, u8 notify)
{
    Resolution r;
    r.favouredGroup = favouredGroup;
    r.chance = chance;
    r.terrain = BattleTerrainFor(terrain, campaignTerrain);
    // A single army is not enough: the lists are used then.
    const bool withArmies = armyA && armyB;
    r.show = withArmies ? 0 : 1;
    MadeUnits made;
    if (withArmies) {
        made = {armyA->MakeBattleUnits(), armyB->MakeBattleUnits()};
        for (u32 g = 0; g < GroupCount; ++g) {
            for (const std::unique_ptr<BattleUnit>& unit : made[g])
                r.groups[g].push_back(unit.get());
        }
    } else {
        // A missing list leaves its group empty, and Fight ends without an exchange.
        if (unitsA)
            r.groups[0] = *unitsA;
        if (unitsB)
            r.groups[1] = *unitsB;
    }
    Fight(r);
    if (withArmies)
        SettleArmies(r, made, {armyA, armyB}, notify);
}

void BattleGround::AutoResolve()
{
    BattleUnitList groups[GroupCount];
    for (const std::unique_ptr<BattleUnit>& unit : units_)
        groups[unit->Side() == secondArmySide_ ? 0 : 1].push_back(unit.get());
    // The terrain most cells have, ties to the lower code.
    std::array<u32, BattleTerrain::LastPainted + 1> counts{};
    ForEachCell([&counts](const BattleCell& cell) {
        const BattleTerrainCode code = cell.EffectiveTerrain();
        if (code >= 0 && code <= BattleTerrain::LastPainted)
            ++counts[static_cast<u32>(code)];
    });
    i32 terrain = 0;
    // Starting from code 0 and replacing it only on a strictly higher count, counts of 20, 20 and
    // 5 give 0.
    for (u32 code = 1; code < counts.size(); ++code) {
        if (counts[code] > counts[static_cast<u32>(terrain)])
            terrain = static_cast<i32>(code);
    }
    // A chance that is not zero is used as it stands, so the difficulty bonus has to be added
    // here.
    const u8 chance = static_cast<u8>(HitChances::Default + DifficultyHitBonus() + ExtraHitChance);
    AutoResolveBattle(nullptr, nullptr, &groups[0], &groups[1], 0, chance, terrain, LastCampaignTerrain, 1);
    // Set by hand because the quiet exchanges never raise it.
    unitDied_ = 1;
}
