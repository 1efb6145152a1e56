/*
 * Checks hex distances and the path searches on a small hex map. A search leaves costs and parent
 * links on the map's own nodes, so each test reads them, or cuts the path, before it calls Reset
 * and searches again. Reachability searches also fill a ReachSet, which outlives the Reset and is
 * what paths are built from. Expected values come from hex distance, from hand-worked terrain
 * prices or from a second, plainer search over the same terrain.
 */
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "campaign/ArmyMovementCostAlg.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

class PathFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map_ = std::make_unique<HexMap>(9, 7);
        players_ = campaigntest::StartOnMap({4, 5}, map_.get());
    }
    void TearDown() override
    {
        // The manager lets go of the map while map_ still exists. The map itself is destroyed with
        // the fixture, after TearDown has run.
        ArmiesManager::Instance()->DetachHexMap();
        campaigntest::DeleteCampaignSingletons();
    }

    City* AddCity(NationId owner, HexCoord hex)
    {
        City* city = citytest::AddCity(owner, hex);
        map_->HexAtCoord(hex)->SetCity(city);
        return city;
    }
    CampaignPathExplorer& Explorer() { return *map_->PathExplorer(); }

    std::vector<Player*> players_;
    std::unique_ptr<HexMap> map_;
};

// Searches the set linearly and returns null for a hex that was not reached. The pointer is
// borrowed from the set, so it is valid only as long as the set keeps that step.
const ReachStep* StepAt(const ReachSet& set, HexCoord hex)
{
    const auto found = std::find_if(set.begin(), set.end(), [&](const auto& step) { return step->hex == hex; });
    return found == set.end() ? nullptr : found->get();
}

TEST_F(PathFinderTest, HexDistanceOnTheShiftedGrid)
{
    struct Case {
        HexCoord a, b;
        i16 distance;
    };
    // Odd rows are shifted half a hex to the right. An even row touches columns c-1 and c of the
    // next row, so (5,2) is next to (4,3) and (5,3) but two steps from (6,3). From an odd row it
    // is c and c+1, so (5,3) is next to (6,4). From (0,0) to (3,4), four diagonal steps gain two
    // columns and a fifth step gains the last.
    const Case cases[] = {
        {{5, 2}, {4, 3}, 1}, {{5, 2}, {5, 3}, 1}, {{5, 2}, {6, 3}, 2}, {{5, 3}, {6, 4}, 1},
        {{5, 3}, {4, 4}, 2}, {{0, 0}, {3, 4}, 5}, {{3, 4}, {0, 0}, 5}, {{2, 2}, {2, 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDistance(&c.a, &c.b, 1), c.distance) << int(c.a.column) << "," << int(c.a.row) << " to "
                                                          << int(c.b.column) << "," << int(c.b.row);
    const HexCoord a{0, 0}, b{3, 4};
    EXPECT_EQ(HexDistance(&a, &b, 2), 10) << "scaled by the step cost";
    // IsOnMap ends the inner loop, so the walk does not assume that every row has the same length.
    std::vector<HexCoord> around;
    for (u8 row = 0; row < map_->Height(); ++row)
        for (u8 column = 0; map_->IsOnMap(column, row); ++column) {
            const HexCoord hex{column, row};
            map_->NeighbourCoords(around, hex);
            for (const HexCoord& n : around)
                EXPECT_EQ(HexDistance(&hex, &n, 1), 1) << int(column) << "," << int(row);
        }
}

TEST_F(PathFinderTest, ReachableHexesWithinTheMovementPoints)
{
    Army* army = campaigntest::AddArmy(4, {4, 3}, {0});
    const HexCoord from = army->Position();
    ArmyMovementCostAlg costs(map_.get(), army->SlowestUnitClass(), army->Owner());

    // With no movement points the set still holds one step, the start, and that step has no
    // parent.
    ReachSet none;
    Explorer().FindReachable(none, &from, &costs, 0);
    Explorer().Reset();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0]->hex, from);
    EXPECT_EQ(none[0]->parent, nullptr);

    ReachSet reach;
    Explorer().FindReachable(reach, &from, &costs, 6);
    Explorer().Reset();
    ASSERT_FALSE(reach.empty());
    EXPECT_EQ(reach[0]->hex, from) << "the start comes first";
    u32 within = 0;
    for (u8 row = 0; row < map_->Height(); ++row)
        for (u8 column = 0; map_->IsOnMap(column, row); ++column) {
            const HexCoord hex{column, row};
            // Every hex here costs 2 to enter, so 6 points reach exactly the hexes within 3 steps,
            // each at twice its distance.
            const i16 steps = HexDistance(&from, &hex, 1);
            const ReachStep* step = StepAt(reach, hex);
            EXPECT_EQ(step != nullptr, steps <= 3) << int(column) << "," << int(row);
            if (step) {
                ++within;
                EXPECT_EQ(step->cost, 2u * steps);
            }
        }
    // Every hex in range was found above, so equal counts mean that the set holds no hex twice and
    // none off the map.
    EXPECT_EQ(reach.size(), within);
    EXPECT_TRUE(std::is_sorted(reach.begin(), reach.end(),
                               [](const auto& a, const auto& b) { return a->cost < b->cost; }));

    // The path leaves out the start and ends with the target. From (4,3) to (6,0) it has three
    // hexes, one for each row climbed.
    HexPath path;
    const HexCoord target{6, 0};
    Explorer().BuildPath(path, reach, &from, &target);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path.back(), target);
    HexCoord previous = from;
    for (const HexCoord& hex : path) {
        EXPECT_EQ(HexDistance(&previous, &hex, 1), 1);
        previous = hex;
    }
    // The same path object still holds the last result, so these two calls also show that
    // BuildPath empties it when there is nothing to walk.
    const HexCoord outOfReach{0, 0};
    Explorer().BuildPath(path, reach, &from, &outOfReach);
    EXPECT_TRUE(path.empty()) << "a hex out of reach";
    Explorer().BuildPath(path, reach, &from, &from);
    EXPECT_TRUE(path.empty()) << "the start itself";
}

TEST_F(PathFinderTest, CitiesAndArmiesAreEndsOnlyForInteractions)
{
    Army* army = campaigntest::AddArmy(4, {4, 3}, {0});
    const HexCoord from = army->Position();
    AddCity(5, {5, 3});
    map_->HexAt(5, 3)->terrain = 1;
    campaigntest::AddArmy(5, {3, 3}, {0});
    AddCity(5, {6, 3}); // behind the first city

    ArmyMovementCostAlg moves(map_.get(), 0, 4);
    ReachSet reach;
    Explorer().FindReachable(reach, &from, &moves, 6);
    Explorer().Reset();
    EXPECT_EQ(StepAt(reach, {5, 3}), nullptr);
    EXPECT_EQ(StepAt(reach, {3, 3}), nullptr);

    // The same start and points, but now occupied hexes may end a path. The army at (3,3) costs 2,
    // the first city 3 and the second city 6, which is the order they are reached in.
    ArmyInteractionCostAlg interactions(map_.get(), 0, 4);
    ReachSet targets;
    Explorer().FindReachable(targets, &from, &interactions, 6);
    Explorer().Reset();
    const ReachStep* city = StepAt(targets, {5, 3});
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->cost, 3u) << "priced at its terrain";
    EXPECT_EQ(city->parent, targets[0].get());
    ASSERT_NE(StepAt(targets, {3, 3}), nullptr);
    EXPECT_EQ(targets.size(), reach.size() + 3) << "three ends, nothing beyond them";
    EXPECT_EQ(targets[targets.size() - 3]->hex, (HexCoord{3, 3})) << "the ends come last, in the order reached";
    // Straight through the first city would cost 3 + 2 = 5. The price of 6 is three cost-2 steps
    // around it, for example by (5,2) and (6,2).
    EXPECT_EQ(StepAt(targets, {6, 3})->cost, 6u) << "reached around, never through the city";
}

TEST_F(PathFinderTest, ResetClearsEveryVisitedHex)
{
    Army* army = campaigntest::AddArmy(4, {0, 0}, {0});
    CampaignNode* target = map_->HexAt(8, 6);
    Explorer().FindAIArmyPath(army, target, 65535, true);
    EXPECT_TRUE(Explorer().Searched());
    EXPECT_TRUE(Explorer().TargetSearch());
    EXPECT_GT(Explorer().VisitedCount(), 0);
    Explorer().Reset();
    EXPECT_EQ(Explorer().VisitedCount(), 0);
    EXPECT_FALSE(Explorer().Searched());
    // Walks the whole storage rectangle by Width and Height, so no node can keep old marks
    // unnoticed. A cost of 0xFFFF and a heap index of 0 are the unvisited state the next search
    // starts from.
    for (u8 column = 0; column < map_->Width(); ++column)
        for (u8 row = 0; row < map_->Height(); ++row) {
            const CampaignNode* node = map_->StorageAt(column, row);
            EXPECT_EQ(node->heap.g, 0xFFFF);
            EXPECT_EQ(node->heap.h, 0xFFFF);
            EXPECT_EQ(node->heap.heapIndex, 0) << "an A* search leaves open hexes behind";
            EXPECT_EQ(node->pathParent, nullptr);
            EXPECT_EQ(node->pathStep, nullptr);
        }
}

// The A* search finds paths as cheap as the uniform-cost search's over random terrain.
TEST_F(PathFinderTest, TargetSearchIsOptimal)
{
    // The seed is fixed, so every run gets the same terrain.
    std::mt19937 random(20);
    map_ = std::make_unique<HexMap>(30, 24);
    // The fixture's map has just been replaced, so the armies manager must be attached to the new
    // one before an army is placed.
    ArmiesManager::Instance()->AttachHexMap(map_.get(), nullptr);
    for (u8 row = 0; row < 24; ++row)
        for (u8 column = 0; map_->IsOnMap(column, row); ++column)
            map_->HexAt(column, row)->terrain = random() % 6;
    // The random terrain may have put impassable ground under the army, so the start is set back
    // to terrain 0.
    map_->HexAt(0, 0)->terrain = 0;
    Army* army = campaigntest::AddArmy(4, {0, 0}, {0});
    AIArmyAStarPenaltyCostAlg costs(map_.get(), army->SlowestUnitClass(), 4);
    u32 reached = 0;
    for (u8 row = 0; row < 24; row += 3)
        for (u8 column = 1; column < 29; column += 4) {
            CampaignNode* target = map_->HexAt(column, row);
            Explorer().Explore(map_->HexAt(0, 0), 65535, &costs, false);
            // Reset puts the cost back to 0xFFFF, so the reference value is copied out first. For
            // a target that cannot be reached it is 0xFFFF, and the A* search must agree on that
            // too.
            const u16 best = target->heap.g;
            Explorer().Reset();
            Explorer().FindAIArmyPath(army, target, 65535, false);
            EXPECT_EQ(target->heap.g, best) << int(column) << "," << int(row);
            if (best != 0xFFFF) {
                ++reached;
                u32 cost = 0;
                // Walks back from the target to the start, which has no parent. Each hex entered
                // is charged and the start is not, so the sum must equal the search's own cost.
                for (CampaignNode* at = target; at->pathParent; at = at->pathParent) {
                    EXPECT_TRUE(map_->AreAdjacent(at, at->pathParent));
                    cost += costs.Cost(at);
                }
                EXPECT_EQ(cost, best);
            }
            Explorer().Reset();
        }
    // The loops try 8 rows by 7 columns, 56 targets. This keeps the test from passing on a map
    // where nearly all of them are walled off.
    EXPECT_GT(reached, 20u);
}

TEST_F(PathFinderTest, CutToTheMovementLeft)
{
    Army* army = campaigntest::AddArmy(4, {0, 3}, {0});
    HexPath path;
    // A target walled in by impassable terrain is never reached.
    CampaignNode* walled = map_->HexAt(8, 2);
    for (const HexCoord& hex : std::vector<HexCoord>{{7, 2}, {7, 1}, {7, 3}})
        map_->HexAtCoord(hex)->terrain = 5;
    Explorer().FindAIArmyPath(army, walled, 65535, true);
    // Null means that the target cannot be reached at all. The later cases return a node even when
    // the path is empty, so callers must tell the two apart by the result and not by the path.
    EXPECT_EQ(Explorer().CutPathToMovementPoints(army, walled, path, false), nullptr);
    EXPECT_TRUE(path.empty());
    Explorer().Reset();

    // Four points on cost-2 hexes: two steps along the way to a far hex.
    army->movementLeft = 4;
    CampaignNode* far = map_->HexAt(6, 3);
    Explorer().FindAIArmyPath(army, far, 65535, true);
    // The cut has to come before the Reset, which clears the parent links. It returns the hex
    // where the army stops, here the last one in the path.
    CampaignNode* reached = Explorer().CutPathToMovementPoints(army, far, path, false);
    Explorer().Reset();
    EXPECT_EQ(reached, map_->HexAt(2, 3));
    EXPECT_EQ(path, (HexPath{{1, 3}, {2, 3}}));

    // A hostile city next door with one point left: reached, nothing to walk.
    AddCity(5, {1, 3});
    army->movementLeft = 1;
    CampaignNode* city = map_->HexAt(1, 3);
    Explorer().FindAIArmyPath(army, city, 65535, true);
    EXPECT_EQ(Explorer().CutPathToMovementPoints(army, city, path, false), city);
    EXPECT_TRUE(path.empty());
    Explorer().Reset();

    army->movementLeft = 0;
    CampaignNode* start = map_->HexAt(0, 3);
    Explorer().FindAIArmyPath(army, start, 65535, true);
    EXPECT_EQ(Explorer().CutPathToMovementPoints(army, start, path, false), start) << "already there";
    Explorer().Reset();
}

} // namespace
