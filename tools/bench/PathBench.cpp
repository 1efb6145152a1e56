/*
 * Measures the campaign map's own path searches against PlainSearch over the same step costs.
 * RunPathBench puts a one-unit army on the first free hex, searches a path to the last free one,
 * then searches for the hexes within the army's movement points, timing both searchers each time.
 * The two plain searches share one cost array, which PlainSearch refills at its start. After a
 * successful load the exit code is 0 only when both path searches found the same cost; the reach
 * counts are just printed.
 */
#include "PathBench.h"

#include "BenchCampaign.h"

#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/ArmyMovementCostAlg.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"
#include "campaign/PlayersManager.h"
#include "battle/RulesSchema.h"
#include "campaign/UnitLite.h"
#include "files/CompressedFilesystemManager.h"
#include "screens/CampaignMapScreen.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace {

constexpr u8 ReachPoints = 12;

// The plain searches' neighbour order (any order will do for them).
u32 Around(const HexMap& map, HexCoord at, HexCoord (&out)[6])
{
    std::vector<HexCoord> list;
    map.NeighbourCoords(list, at);
    // The array holds six hexes, so the map must not list more neighbours than that. Only the
    // entries up to the returned count are filled.
    std::copy(list.begin(), list.end(), out);
    return static_cast<u32>(list.size());
}

// One slot per hex, column by column: with a height of 20, column 3, row 5 is slot 65. g needs
// Width * Height slots.
size_t Index(const HexMap& map, HexCoord hex) { return static_cast<size_t>(hex.column) * map.Height() + hex.row; }

// Plain A* (heuristic = 0 gives Dijkstra); returns the cost to target, or the number of hexes
// settled when there is no target.
u32 PlainSearch(const HexMap& map, HexCoord start, const HexCoord* target, CostAlgorithm& costs, u32 maxCost,
                std::vector<u32>& g)
{
    using Entry = std::pair<u32, HexCoord>;
    const auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
    std::fill(g.begin(), g.end(), 0xFFFFFFFFu);
    // The estimate is built on the cheapest step. It must not exceed the true remaining cost, or
    // the first arrival at the target might not be the cheapest.
    const u8 m = costs.MinStepCost();
    const auto h = [&](HexCoord at) { return target ? static_cast<u32>(HexDistance(&at, target, static_cast<i8>(m))) : 0u; };
    g[Index(map, start)] = 0;
    open.push({h(start), start});
    u32 settled = 0;
    HexCoord around[6];
    while (!open.empty()) {
        const auto [key, at] = open.top();
        open.pop();
        const u32 here = g[Index(map, at)];
        // A cheaper route leaves the older entry in the queue. If a hex was queued at cost 7 and
        // later at 5, the entry made for 7 no longer matches g and is skipped without being
        // counted.
        if (key != here + h(at))
            continue;
        ++settled;
        if (target && at == *target)
            return here;
        for (u32 i = 0, n = Around(map, at, around); i < n; ++i) {
            const u8 cost = costs.CostAt(around[i].column, around[i].row);
            const u32 next = here + cost;
            // Hexes not reached yet hold 0xFFFFFFFF, so the first route within maxCost passes the
            // last test; a later one of equal cost does not and adds no entry.
            if (cost == CostAlgorithm::Impassable || next > maxCost || next >= g[Index(map, around[i])])
                continue;
            g[Index(map, around[i])] = next;
            open.push({next + h(around[i]), around[i]});
        }
    }
    return target ? 0xFFFFFFFFu : settled;
}

// The first free hex from a corner, walking rows inwards.
HexCoord FreeHexFrom(const HexMap& map, bool fromEnd)
{
    // k runs row by row: with a width of 10, k = 23 is column 3, row 2. From the end it starts at
    // the last hex. NoHex comes back when no hex is free.
    for (u32 i = 0; i < static_cast<u32>(map.Width()) * map.Height(); ++i) {
        const u32 k = fromEnd ? static_cast<u32>(map.Width()) * map.Height() - 1 - i : i;
        const HexCoord hex{static_cast<u8>(k % map.Width()), static_cast<u8>(k / map.Width())};
        if (map.HexAtCoord(hex) && map.IsFreeHex(hex))
            return hex;
    }
    return NoHex;
}

} // namespace

int RunPathBench(unsigned repeats)
{
    Ostrel::CompressedFilesystemManager files;
    const std::unique_ptr<CampaignMapScreen> screen = LoadLargestCampaign(files);
    if (!screen)
        return 1;
    HexMap& map = *screen->GetHexMap();
    CampaignPathExplorer& explorer = *map.PathExplorer();
    const HexCoord from = FreeHexFrom(map, false), to = FreeHexFrom(map, true);
    const NationId owner = PlayersManager::Instance()->PlayerAt(0)->NationId();
    auto unit = std::make_unique<Army>(owner, false, 0);
    unit->AddUnit(std::make_unique<UnitLite>(owner, 0, 0, UnitLite::FullStrength), true);
    // Kept because unit is empty once the army has been moved to the ArmiesManager.
    Army* army = unit.get();
    ArmiesManager::Instance()->AddArmy(std::move(unit), from, false);
    army->movementLeft = ReachPoints;
    CampaignNode* target = map.HexAtCoord(to);
    std::vector<u32> g(static_cast<size_t>(map.Width()) * map.Height());

    AIArmyAStarPenaltyCostAlg searchCosts(&map, army->SlowestUnitClass(), owner);
    u32 found = 0, plainFound = 0;
    const f64 aStar = MedianMicroseconds(repeats, [&] {
        explorer.FindAIArmyPath(army, target, 65535, true);
        // Read before Reset, while the search's result is still on the target node. Reset is part
        // of the timed work, as the refill of g is in PlainSearch.
        found = target->heap.g;
        explorer.Reset();
    });
    const f64 plainAStar = MedianMicroseconds(repeats, [&] { plainFound = PlainSearch(map, from, &to, searchCosts, 65535, g); });

    const std::unique_ptr<ArmyMovementCostAlg> moveCosts = MakeMovementCostAlg(&map, army);
    size_t reached = 0;
    u32 plainReached = 0;
    const f64 reach = MedianMicroseconds(repeats, [&] {
        ReachSet steps;
        explorer.FindReachable(steps, &from, moveCosts.get(), ReachPoints);
        reached = steps.size();
        explorer.Reset();
    });
    const f64 plainReach = MedianMicroseconds(repeats, [&] { plainReached = PlainSearch(map, from, nullptr, *moveCosts, ReachPoints, g); });

    std::printf("map %ux%u\n", map.Width(), map.Height());
    std::printf("path_cost %u plain_path_cost %u\n", found, plainFound);
    std::printf("reached %zu plain_reached %u\n", reached, plainReached);
    std::printf("astar_us %.2f\nplain_astar_us %.2f\nastar_ratio %.3f\n", aStar, plainAStar, aStar / plainAStar);
    std::printf("reach_us %.2f\nplain_reach_us %.2f\nreach_ratio %.3f\n", reach, plainReach, reach / plainReach);
    return found == plainFound ? 0 : 1;
}
