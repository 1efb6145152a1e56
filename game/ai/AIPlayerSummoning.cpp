// The computer player raises field armies out of its garrisons: each city may send some of its
// units to a free neighbouring hex, the count drawn from percentage tables, the units chosen so
// that the city keeps a share of its best; one city may be the turn's priority city, whose
// garrison can take the weakest human city.
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/AIRandomPicks.h"
#include "ai/AIStrengthEstimates.h"
#include "battle/TacticalEstimates.h"
#include "campaign/ArmyCommands.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "core/GameRandom.h"

#include <algorithm>

namespace {

constexpr u32 LastCampaign = 28;
constexpr i32 MilitarySumCap = 7;
// The tables cover this many spare units; a garrison never has more with the default minimum.
constexpr u32 TableRows = 4;

const AIParams& Params() { return AIManager::Instance()->Params(); }
bool Draw100Below(u32 chance) { return GameRandom::NextBelow(100) < chance; }

} // namespace

// The chance that a city refuses to summon falls as its military buildings grow. A building counts
// its level plus one, so one at level 0 still counts. Buildings at levels 0 and 1 give a sum of 3;
// with a threshold of 100 the result is 4 / 7 of it, cut to 57. From a sum of 7 upwards the result
// is 0.
i32 SummonProhibitPercent(const City& city)
{
    static constexpr BuildingType Military[] = {BuildingTypes::Barracks, BuildingTypes::Blacksmith,
                                                BuildingTypes::PractiseRange, BuildingTypes::Armoury,
                                                BuildingTypes::Stables};
    i32 sum = 0;
    for (const BuildingType type : Military)
        if (const Building* building = city.FindBuilding(type))
            sum += building->Level() + 1;
    sum = std::min(sum, MilitarySumCap);
    return static_cast<i32>(static_cast<f32>(MilitarySumCap - sum) / MilitarySumCap * Params().AS_SUMMON_PROHIBIT_THRESH);
}

// Scans the neighbours in a circle from a random start, so the armies don't favour one direction:
// with six neighbours and a start of 4 the order is 4, 5, 0, 1, 2, 3. On failure out is left as it
// was.
bool FindFreeNeighbourHex(HexMap* map, HexCoord hex, HexCoord& out)
{
    if (!map)
        return false;
    std::vector<HexCoord> around;
    map->NeighbourCoords(around, hex);
    if (around.empty())
        return false;
    const std::size_t first = GameRandom::NextBelow(static_cast<u32>(around.size()));
    for (std::size_t k = 0; k < around.size(); ++k) {
        const HexCoord& candidate = around[(first + k) % around.size()];
        if (map->IsFreeHex(candidate)) {
            out = candidate;
            return true;
        }
    }
    return false;
}

// Scores each unit by the sum of its estimated advantages over every other unit in the list and
// sorts upwards, so the weakest comes first. A single unit scores 0.
void RankUnitsByDuelAdvantage(const std::vector<UnitLite*>& units, std::vector<std::pair<f32, UnitLite*>>& out)
{
    out.clear();
    std::vector<std::pair<f32, std::size_t>> scored;
    for (std::size_t i = 0; i < units.size(); ++i) {
        f32 s = 0.0f;
        for (std::size_t j = 0; j < units.size(); ++j)
            if (j != i)
                s += EstimateUnitTypeDuelAdvantage(static_cast<u32>(units[i]->type), units[i]->Level(),
                                                   static_cast<u32>(units[j]->type), units[j]->Level());
        scored.emplace_back(s, i);
    }
    // Equal sums keep the list's order: the place in the list is the unit's identity here.
    std::sort(scored.begin(), scored.end());
    for (const auto& [s, i] : scored)
        out.emplace_back(s, units[i]);
}

bool AIPlayer::IsParanoid() const
{
    return IsLeadingComputer(nullptr) && PlayersManager::Instance()->CountLivingComputers() >=
                                             Params().AS_STRONG_CITY_AI_SUMMONING_APPREHENSION_TOTAL_AI_COUNT;
}

bool AIPlayer::ShouldEmptyFullGarrisons() const
{
    return cityAI_.HasDesignatedCity() && (cityAI_.AnyGarrisonFull() || !cityAI_.HasOrPlansBarracks());
}

// The number of units above the minimum garrison, cut to the table's rows: six units with a
// minimum of 1 leave 5, which becomes 4. At or below the minimum it is 0, so a caller that uses
// the result minus one as an index must rule that case out first.
u8 AIPlayer::SpareUnits(const City& city)
{
    const u8 n = city.GarrisonSize();
    const u8 minimum = Params().AS_MINIMAL_GARRISON_SIZE_LEFT;
    // The tables have rows for 1 to 4 spare units; a larger garrison (a lower minimum from the
    // balance file) reads the last row rather than past the tables.
    return n > minimum ? static_cast<u8>(std::min<u32>(n - minimum, TableRows)) : 0;
}

// A chain of refusals, then of chances. The order matters: the full-garrison case is accepted
// before the minimum size is looked at, and the random draws happen only as far as the chain gets.
bool AIPlayer::DecidesToSummon(const City& city, u16 turns)
{
    const AIParams& params = Params();
    if (GameModeSettings::Instance()->Difficulty() == 0 && Draw100Below(70))
        return false;
    if (GameModeSettings::Instance()->CampaignId() == LastCampaign)
        return false;
    if (static_cast<i32>(GameRandom::NextBelow(100)) < SummonProhibitPercent(city))
        return false;
    if (city.IsLockedAfterCapture() || turns < params.AS_SUMMON_STARTUP_DELAY || !cityAI_.SummonDelayOver(&city))
        return false;
    if (ShouldEmptyFullGarrisons() && city.IsGarrisonFull())
        return true;
    // This also guards the table lookup at the end, where SpareUnits must be at least 1.
    if (city.GarrisonSize() <= params.AS_MINIMAL_GARRISON_SIZE_LEFT)
        return false;
    // A city short of defenders somewhere replaces the two draws below with this single one.
    if (cityAI_.AnyGarrisonBelowMinimum(IsParanoid()))
        return Draw100Below(params.AS_ARMY_SUMMON_PROBABILITY_GIVEN_UNPROTECTED_CITY);
    // Danger at or above the limit picks the exceptional probability. This draw and the one by
    // spare units must both succeed.
    const u32 p = AIManager::Instance()->CityDanger(&city) >= params.SafeDangerLimit
                      ? params.AS_ARMY_EXCEPTIONAL_SUMMON_PROBABILITY
                      : params.AS_ARMY_SUMMON_PROBABILITY;
    if (GameRandom::NextBelow(100) > p)
        return false;
    return Draw100Below(params.SummonChanceBySpareUnits[SpareUnits(city) - 1]);
}

u8 AIPlayer::SummonCount(const City& city, bool priorityTurn) const
{
    const u8 n = city.GarrisonSize();
    // The whole garrison goes. A garrison at or below the minimum gets here when DecidesToSummon
    // accepted it for being full, and it has no table row to draw from. priorityTurn describes the
    // turn, not this city, so it applies to every city that summons in that turn.
    if (n <= Params().AS_MINIMAL_GARRISON_SIZE_LEFT || priorityTurn)
        return n;
    const u8 spare = SpareUnits(city);
    PercentTable table(spare);
    for (u8 k = 0; k < spare; ++k)
        table.Add(Params().SummonTierPercents[spare - 1][k]);
    // Table positions start at 0 and unit counts at 1; the row for three spare units offers 1, 2
    // or 3.
    u8 count = static_cast<u8>(std::min<u32>(table.Pick() + 1u, n));
    // A player with a single city doesn't send a lone unit out; 0 makes SummonArmies skip the
    // city.
    if (Cities().size() == 1 && count == 1)
        count = 0;
    return count;
}

City* AIPlayer::PriorityCity()
{
    if (!cityAI_.HasDesignatedCity() || !(cityAI_.AnyGarrisonFull() || !cityAI_.HasOrPlansBarracks()))
        return nullptr;
    // The search prefers field armies, so a garrison comes back only when no field army can beat
    // the weakest city. With a field army as the attacker there is no priority city.
    const auto [attacker, weakest] = FindAttackerForWeakestCity(PlayersManager::Instance()->HumanPlayers());
    if (!attacker || !attacker->IsGarrison())
        return nullptr;
    for (City* city : Cities())
        if (city->Garrison() == attacker)
            return city;
    return nullptr;
}

void AIPlayer::SummonArmies()
{
    City* priority = PriorityCity();
    const u16 turns = ElapsedTurns();
    const std::vector<City*> cities = Cities();
    for (City* city : cities) {
        // Asked again for each city, because an army formed earlier in this loop may have used up
        // the last place.
        if (!ArmiesManager::Instance()->CanCreateArmy(NationId()))
            continue;
        HexCoord hex{};
        if (!FindFreeNeighbourHex(hexMap_, city->Hex(), hex))
            continue;
        // The priority city skips the decision and its draws, but it still needs a free hex and
        // room for another army.
        if (city != priority && !DecidesToSummon(*city, turns))
            continue;
        const u8 count = SummonCount(*city, priority != nullptr);
        if (count > 0)
            FormArmyFromGarrison(*city, hex, count);
    }
}

void AIPlayer::FormArmyFromGarrison(City& city, HexCoord hex, u8 count)
{
    // The delay starts even if the checks below stop the army from being formed.
    cityAI_.StartSummonDelay(&city);
    Army* garrison = city.Garrison();
    if (!garrison || !commands_)
        return;
    std::vector<UnitLite*> ranked = garrison->Units();
    // Two orders of the same units: ranked has the best rating first, weakest the poorest duel
    // score first.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const UnitLite* a, const UnitLite* b) { return a->Rating() > b->Rating(); });
    std::vector<std::pair<f32, UnitLite*>> weakest;
    RankUnitsByDuelAdvantage(garrison->Units(), weakest);
    std::vector<UnitLite*> sent;
    for (std::size_t k = 0; !ranked.empty() && sent.size() < count && k < Params().AS_WEAK_UNIT_SUMMON_LIMIT &&
                            k < weakest.size();
         ++k) {
        sent.push_back(weakest[k].second);
        // Taken out of ranked so that the dealing below can't send the same unit twice.
        std::erase(ranked, weakest[k].second);
    }
    // Every other strong unit stays: the rest are dealt alternately to the army and aside.
    std::vector<UnitLite*> aside;
    // With ratings A to E falling, E also the weakest in duels, a limit of 1 and a count of 3: E
    // goes first, A is taken, B is set aside, C is taken. B and D stay in the city.
    bool take = true;
    while (!ranked.empty() && sent.size() < count) {
        (take ? sent : aside).push_back(ranked.front());
        ranked.erase(ranked.begin());
        take = !take;
    }
    // Dealing can run out of units before the count is met, as when the whole garrison goes; the
    // units set aside then fill the gap, best first.
    for (std::size_t k = 0; sent.size() < count && k < aside.size(); ++k)
        sent.push_back(aside[k]);
    commands_->FormArmyFromGarrison(&city, sent, &hex);
}

// Picks one target, the weakest garrison among the cities of players that may be attacked, and
// then the first own army able to beat it. If none can, no second-weakest city is tried and both
// pointers are null.
std::pair<Army*, City*> AIPlayer::FindAttackerForWeakestCity(const std::vector<Player*>& players)
{
    const u16 turns = ElapsedTurns();
    City* weakest = nullptr;
    for (const Player* p : players) {
        if (!MayAttackPlayer(turns, p->Index()))
            continue;
        // A negative advantage means that this garrison is weaker than the weakest so far; on a
        // tie the earlier city stays. Cities without a garrison are passed over, so weakest always
        // has one to dereference.
        for (City* c : p->Cities())
            if (c->Garrison() && (!weakest || ArmyDuelAdvantage(*c->Garrison(), *weakest->Garrison()) < 0.0f))
                weakest = c;
    }
    if (!weakest)
        return {nullptr, nullptr};
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(weakest->Hex()) : nullptr;
    const i32 terrain = node ? static_cast<i32>(node->terrain) : 0;
    // Field armies come before garrisons, which keeps cities manned when an army in the field is
    // enough.
    for (Army* army : OwnArmies())
        if (!army->IsGarrison() && CanDefeat(*army, *weakest->Garrison(), terrain))
            return {army, weakest};
    for (City* city : Cities())
        if (city->Garrison() && city->GarrisonSize() > 0 && CanDefeat(*city->Garrison(), *weakest->Garrison(), terrain))
            return {city->Garrison(), weakest};
    return {nullptr, nullptr};
}
