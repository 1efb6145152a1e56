/*
 * Drives army walks on a 9 by 7 hex map frame by frame and checks where the army stands, which hex
 * points at it and which hexes light up. The fixture puts its own timer, fed by a manual clock,
 * into the engine singleton, so walking time passes only through Frame. Players, armies and
 * settings live in process-wide managers, which is why tear-down has to undo what set-up put
 * there. The walking tests call StartWalk and then step the map until WalkingArmy is null.
 */
#include "CampaignFixtures.h"
#include "campaign/HexMap.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Timer.h"

#include <gtest/gtest.h>

namespace {

// A map with a frame timer on a manual clock: each Frame is 10 ms.
class HexMapWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ostrel::Engine::Instance().timer = &timer_;
        players_ = campaigntest::StartOnMap({4, 5}, &map_);
        PlayersManager::Instance()->MakeHuman(players_[0]);
    }
    void TearDown() override
    {
        // The managers outlive a test while map_ dies with the fixture, so the map is detached
        // before the singletons go.
        ArmiesManager::Instance()->DetachHexMap();
        campaigntest::DeleteCampaignSingletons();
        Ostrel::Engine::Instance().timer = nullptr;
    }
    void Frame()
    {
        // Clock first, then timer, then walk: in another order the walk would work with the time
        // of the frame before.
        clock_.Advance(10);
        timer_.Update();
        map_.UpdateWalk();
    }
    // Frames until the army walks no more.
    u32 WalkToTheEnd()
    {
        u32 frames = 0;
        // The cap ends a walk that never finishes, so the caller's position checks fail instead of
        // the test hanging.
        while (map_.WalkingArmy() && frames < 100000) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // Declared before timer_, which takes its address, so the clock is built first and destroyed
    // last.
    Ostrel::ManualClock clock_;
    Ostrel::Timer timer_{&clock_};
    std::vector<Player*> players_;
    HexMap map_{9, 7};
};

TEST_F(HexMapWalkTest, AStepTakesItsDistanceAtTheWalkSpeed)
{
    Army* army = campaigntest::AddArmy(4, {2, 2}, {0});
    army->movementLeft = 10;
    map_.StartWalk(army, {{3, 2}});
    ASSERT_EQ(map_.WalkingArmy(), army);
    EXPECT_EQ(map_.HexAt(2, 2)->army, nullptr) << "the army leaves its hex as it starts";
    // The picture starts 0.1 units before the next hex.
    Ostrel::Vector2 next;
    HexMap::HexPosition(next, {3, 2});
    map_.HexAt(2, 2)->SetRenderablePosition(army, {next.x - 0.1f, next.y});
    u32 frames = 0;
    // Position() keeps the old hex until the step is complete, although that hex let go of the
    // army at the start.
    while (army->Position() == HexCoord{2, 2} && frames < 1000) {
        Frame();
        ++frames;
    }
    // 100 ms to arrive (one more frame of rounding at most), then a frame to step onto the hex.
    EXPECT_GE(frames, 11u);
    EXPECT_LE(frames, 12u);
    WalkToTheEnd();
    EXPECT_EQ(map_.HexAt(3, 2)->army, army);
    EXPECT_FALSE(army->CanStillMove());
}

TEST_F(HexMapWalkTest, ComputerArmiesJumpOrWalkByTheMovesDisplay)
{
    for (u32 display : {0u, 1u, 2u}) {
        GameModeSettings::Instance()->SetComputerMovesDisplay(display);
        Army* army = campaigntest::AddArmy(5, {1, 4}, {0});
        map_.StartWalk(army, {{2, 4}, {3, 4}});
        // Display 0 walks over several frames; 1 and 2 put the army on its last hex inside
        // StartWalk.
        EXPECT_EQ(map_.WalkingArmy() == nullptr, display != 0) << display;
        // The starting hex (1, 4) comes last, after the steps in walking order, and the list is
        // the same for a walk and a jump.
        EXPECT_EQ(map_.WalkedPath(), (HexPath{{2, 4}, {3, 4}, {1, 4}})) << "reported to the computer players";
        if (display == 0)
            WalkToTheEnd();
        EXPECT_EQ(army->Position(), (HexCoord{3, 4}));
        EXPECT_EQ(map_.HexAt(3, 4)->army, army);
        EXPECT_EQ(map_.HexAt(1, 4)->army, nullptr);
        // The next pass starts from (1, 4) and ends on (3, 4) again, so both must be empty.
        ArmiesManager::Instance()->RemoveArmy(army);
    }
}

TEST_F(HexMapWalkTest, ASecondWalkIsDropped)
{
    Army* first = campaigntest::AddArmy(4, {1, 1}, {0});
    Army* second = campaigntest::AddArmy(4, {5, 1}, {0});
    map_.StartWalk(first, {{2, 1}});
    // Dropped, not queued: after the first walk has ended the second army still stands on (5, 1).
    map_.StartWalk(second, {{6, 1}});
    EXPECT_EQ(map_.WalkingArmy(), first);
    WalkToTheEnd();
    EXPECT_EQ(first->Position(), (HexCoord{2, 1}));
    EXPECT_EQ(second->Position(), (HexCoord{5, 1}));
}

} // namespace

namespace {

TEST_F(HexMapWalkTest, ReachableHexesLightUpAndActionTargetsOnlyNextToTheOrigin)
{
    campaigntest::AddArmy(4, {4, 2}, {0});
    campaigntest::AddArmy(5, {5, 2}, {0}); // next to the origin
    campaigntest::AddArmy(5, {6, 2}, {0}); // two hexes away
    map_.HexAt(3, 2)->terrain = 5;
    map_.HexAt(4, 1)->SetFlag(CampaignNodeFlag::Blocked, true);
    ReachSet steps;
    for (const HexCoord hex : std::vector<HexCoord>{{4, 2}, {5, 2}, {6, 2}, {3, 2}, {4, 1}, {4, 3}}) {
        steps.push_back(std::make_unique<ReachStep>());
        steps.back()->hex = hex;
    }
    // The map takes over the steps, so a second set has to be built for the next call.
    map_.HighlightReachable(std::move(steps), map_.HexAt(4, 2));
    struct Case {
        HexCoord hex;
        bool lit;
    };
    // Dark are the origin itself, the army two hexes away, the hex of terrain 5 and the blocked
    // one; the adjacent army of nation 5 and the free hex (4, 3) are lit.
    const Case cases[] = {{{4, 2}, false}, {{5, 2}, true}, {{6, 2}, false}, {{3, 2}, false}, {{4, 1}, false}, {{4, 3}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(map_.HexAtCoord(c.hex)->HasFlag(CampaignNodeFlag::Highlighted), c.lit) << int(c.hex.column) << "," << int(c.hex.row);

    ReachSet again;
    again.push_back(std::make_unique<ReachStep>());
    again.back()->hex = {5, 2};
    map_.HighlightReachable(std::move(again), nullptr);
    EXPECT_FALSE(map_.HexAt(4, 3)->HasFlag(CampaignNodeFlag::Highlighted)) << "the old set is cleared";
    EXPECT_FALSE(map_.HexAt(5, 2)->HasFlag(CampaignNodeFlag::Highlighted)) << "an army without an origin";
    map_.ClearHighlights();
    EXPECT_TRUE(map_.Highlighted().empty());
}

} // namespace
