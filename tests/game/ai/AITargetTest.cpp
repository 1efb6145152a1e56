/*
 * Checks how a computer player's targets value themselves, collect armies and turn into orders,
 * and how armies aiming at one another form rings. Targets come from one registry per player,
 * which makes a target on first request and hands the same one back later; assigning an army
 * changes both the army's link and the target's totals. Values are stored, so a change on the map
 * shows only after an update or a reset. Rings use the same army-to-army link as hunting does, but
 * between a player's own armies. The plan tests hand Plan a command recorder and compare the
 * paths, attacks and pending army it leaves behind.
 */
#include "AIMapFixture.h"
#include "RecordingCommands.h"
#include "ai/AIArmyGroups.h"
#include "ai/AIPlayer.h"
#include "ai/AITargetRegistry.h"
#include "campaign/ArmyCommands.h"

namespace {

using aitest::RecordingCommands;

class AITargetTest : public aitest::AIMapFixture {
protected:
    // Gives null when the slot holds a player that is not an AIPlayer; the tests dereference the
    // result directly, so they may only ask for computer slots.
    static AIPlayer* Computer(u8 player)
    {
        return dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerAt(player));
    }
    // Adds to whatever the garrison already holds. At full strength a unit counts here as much as
    // its type number, so types 5 and 7 give the city a value of 12 and a later type 3 raises it
    // to 15.
    static void Garrison(City* city, std::initializer_list<UnitTypeId> types)
    {
        for (UnitTypeId type : types)
            city->Garrison()->AddUnit(std::make_unique<UnitLite>(city->Owner(), type, 0, UnitLite::FullStrength), false);
    }
    static AIArmyGroups& Groups() { return AIArmyGroups::Instance(); }
};

TEST_F(AITargetTest, CityTargetValueCoverageAndReset)
{
    MakeMap(10, 3, 2);
    City* city = AddCity(1, {5, 1});
    City* empty = AddCity(1, {8, 1});
    Start();
    Garrison(city, {5, 7});
    CityTarget* target = CityTargetFor(city, 0);
    EXPECT_EQ(CityTargetFor(city, 0), target) << "made once";
    EXPECT_NE(CityTargetFor(city, 1), target) << "one registry per player";
    EXPECT_EQ(target->Value(), 12.0f) << "the defence around the city";
    EXPECT_EQ(target->Coverage(), 0.0f);
    // A relative gain is (new - old) / old, which has no value when the old coverage is 0; a fixed
    // 100 stands in for it.
    EXPECT_EQ(target->RelativeCoverageGain(4.0f), 100.0f) << "from no coverage";
    EXPECT_EQ(target->OwnerSlot(), 1);
    EXPECT_EQ(CityTargetFor(empty, 0)->Coverage(), 0.0f) << "nothing over nothing";

    // Coverage is assigned / (assigned + value): 5 + 7 = 12 against the city's 12 gives 12 / 24 =
    // 0.5. Trying 12 more gives 24 / 36, a gain of one third over 0.5.
    Army* first = Place(0, {0, 1}, {5, 7});
    target->AssignArmy(first);
    EXPECT_TRUE(first->HasTarget());
    EXPECT_EQ(first->TargetArmy(), nullptr);
    EXPECT_FLOAT_EQ(target->Coverage(), 0.5f);
    EXPECT_FALSE(target->IsCovered()) << "0.5 is not above the covered level";
    EXPECT_FLOAT_EQ(target->RelativeCoverageGain(12.0f), (24.0f / 36 - 0.5f) / 0.5f);
    EXPECT_FLOAT_EQ(target->AssignedStrength(), 12.0f) << "restored after the trial";
    GameModeSettings::Instance()->SetSpecialRules(true);
    EXPECT_TRUE(target->IsCovered()) << "always under the special rules";
    // The setting is global and makes the target count as covered whatever its strength, so it has
    // to be off again before the coverage checks below mean anything.
    GameModeSettings::Instance()->SetSpecialRules(false);

    // Strength 2 and then 1 join the 12: 15 / (15 + 12) is about 0.56, just past the covered level
    // that 0.5 did not pass. Taking the 2 away again leaves 13 from two armies.
    Army* second = Place(0, {0, 0}, {2});
    target->AssignArmy(second);
    target->AssignArmy(Place(0, {1, 0}, {1}));
    EXPECT_FLOAT_EQ(target->AssignedStrength(), 15.0f);
    EXPECT_TRUE(target->IsCovered());
    target->UnassignArmy(second);
    EXPECT_FALSE(second->HasTarget());
    EXPECT_EQ(target->AssignedArmies(), 2u);
    EXPECT_FLOAT_EQ(target->AssignedStrength(), 13.0f);

    Garrison(city, {3});
    EXPECT_EQ(target->Value(), 12.0f) << "values change when refreshed";
    target->AssignArmy(second);
    // A reset zeroes the assigned strength but keeps the armies on the target, so the count stays
    // at 3 while the strength reads 0. The refreshed value takes in the garrison's new unit: 12 +
    // 3 = 15.
    target->Reset();
    EXPECT_EQ(target->AssignedArmies(), 3u);
    EXPECT_EQ(target->AssignedStrength(), 0.0f);
    EXPECT_EQ(target->Value(), 15.0f) << "a reset refreshes the value";
}

TEST_F(AITargetTest, ArmyAndDefendPointTargets)
{
    MakeMap(10, 3, 2);
    City* city = AddCity(0, {2, 1});
    Army* enemy = Place(1, {8, 1}, {4, 6});
    Start({{city, {4, 1}}});
    ArmyTarget* hunt = ArmyTargetFor(enemy, 0);
    EXPECT_TRUE(hunt->IsArmyTarget());
    EXPECT_EQ(hunt->TargetObject(), enemy);
    EXPECT_EQ(hunt->Value(), 10.0f);
    EXPECT_EQ(hunt->OwnerSlot(), 1);
    // The hunter's link points at an army just as a ring member's does; it is the enemy owner that
    // keeps it from counting as grouped.
    Army* hunter = Place(0, {0, 1}, {3});
    hunt->AssignArmy(hunter);
    EXPECT_EQ(hunter->TargetArmy(), enemy);
    EXPECT_FALSE(Groups().IsGrouped(hunter)) << "aimed at an enemy";

    const HexCoord point{4, 1};
    DefendPointTarget* hold = DefendPointTargetFor(&point, 0);
    EXPECT_TRUE(hold->IsDefendPointTarget());
    EXPECT_EQ(hold->OwnerSlot(), 0);
    EXPECT_EQ(hold->Value(), 0.0f);
    // The point was worth 0 while the enemy stood at column 8. Coming closer raises the danger,
    // yet the stored value stays 0 until the update below.
    Walk(enemy, {5, 1}); // three steps from the city
    EXPECT_EQ(hold->Value(), 0.0f);
    UpdateAllTargetValues();
    EXPECT_FLOAT_EQ(hold->Value(), AI().DefendPointValue(point));
    EXPECT_GT(hold->Value(), 0.0f);

    // Read before the deletion, since hold dangles afterwards. Serials are compared rather than
    // pointers because a new target may be allocated at the old address.
    const u32 serial = hold->Serial();
    DeleteDefendPointTargets();
    EXPECT_NE(DefendPointTargetFor(&point, 0)->Serial(), serial) << "deleted, made again";
}

// A removed army's targets go from every computer player's registry, a dead one's too: walking
// the registries afterwards reads no deleted army (the sanitizer would see it).
TEST_F(AITargetTest, ARemovedArmyLeavesNoTargetBehind)
{
    MakeMap(10, 3, 3);
    Army* enemy = Place(1, {8, 1}, {4});
    Place(0, {0, 1}, {3});
    Start();
    ArmyTargetFor(enemy, 0);
    ArmyTargetFor(enemy, 2); // player 2 holds nothing: dead
    ASSERT_FALSE(IsPlayerAlive(PlayersManager::Instance()->PlayerAt(2)));
    // From here on enemy points to a deleted army, so nothing below may use it.
    ArmiesManager::Instance()->RemoveArmy(enemy);
    UpdateAllTargetValues();
    ResetAllTargets();
}

TEST_F(AITargetTest, RingsFormAndBreak)
{
    MakeMap(12, 3, 2);
    Army* a = Place(0, {0, 1}, {1});
    Army* b = Place(0, {4, 1}, {2, 2});
    Army* c = Place(0, {8, 1}, {3});
    Start();
    // Links a -> b -> a. Inserting c before a then redirects b, the army that aimed at a, and
    // gives the ring a -> b -> c -> a with 1 + 2 + 1 = 4 units.
    Groups().LinkPair(a, b);
    EXPECT_TRUE(Groups().IsGrouped(a));
    EXPECT_EQ(Groups().GroupSize(a), 2u);
    EXPECT_EQ(Groups().Predecessor(a), b);
    Groups().InsertBefore(c, a);
    EXPECT_EQ(b->TargetArmy(), c);
    EXPECT_EQ(c->TargetArmy(), a);
    EXPECT_EQ(Groups().GroupSize(b), 3u);
    EXPECT_EQ(Groups().GroupUnitCount(a), 4u);
    EXPECT_EQ(Groups().NearestMemberTarget(a), ArmyTargetFor(b, 0));
    EXPECT_EQ(Groups().NearestMemberTarget(c), ArmyTargetFor(b, 0)) << "b and a are as near: b comes first";
    EXPECT_TRUE(Groups().IsNearestToCentre(b)) << "centre (4, 1)";
    EXPECT_FALSE(Groups().IsNearestToCentre(a));
    // The centre column is (0 + 4 + 8) / 3 = 4, which is b's own hex. Once b has acted it drops
    // out of the choice, and a and c, four columns off on either side, both answer true: a true
    // answer does not single out one member.
    Computer(0)->MarkActed(b);
    EXPECT_TRUE(Groups().IsNearestToCentre(a)) << "a and c around (4, 1): the later in ring order wins";
    EXPECT_TRUE(Groups().IsNearestToCentre(c));

    // From a ring of three the other two form a ring of two, then each is left alone.
    ArmyTarget* join = ArmyTargetFor(c, 0);
    // b already aims at c through the ring. Unassigning it must also mend the link of a, which
    // aimed at b: a now aims at c, giving a -> c -> a.
    join->AssignArmy(b);
    join->UnassignArmy(b);
    EXPECT_FALSE(b->HasTarget());
    EXPECT_EQ(a->TargetArmy(), c);
    EXPECT_EQ(c->TargetArmy(), a);
    ArmiesManager::Instance()->RemoveArmy(c);
    EXPECT_FALSE(a->HasTarget());
    EXPECT_EQ(a->TargetArmy(), nullptr);

    // Set directly on the army, without the group functions. The loop closes at once, but an army
    // alone is no group, so the size is 0 and not 1.
    a->SetTargetArmy(a);
    EXPECT_EQ(Groups().GroupSize(a), 0u) << "aiming at itself";
}

TEST_F(AITargetTest, BrokenRingsAreFoundWithinTheLongestRing)
{
    MakeMap(12, 3, 1);
    Army* a = Place(0, {0, 1}, {1});
    Army* b = Place(0, {2, 1}, {1});
    Army* c = Place(0, {4, 1}, {1});
    Start();
    a->SetTargetArmy(b);
    EXPECT_EQ(Groups().Predecessor(a), b) << "a chain that ends answers its last member";
    // The links now run a -> b -> c -> b and so on. A walk from a never meets a again and would
    // not end without a limit on its steps. Asking for the predecessor also changes state: it cuts
    // a's link and leaves the loop of b and c alone.
    b->SetTargetArmy(c);
    c->SetTargetArmy(b);
    EXPECT_EQ(Groups().Predecessor(a), nullptr) << "a loop that never comes back";
    EXPECT_FALSE(a->HasTarget()) << "the army's link is cut";
    EXPECT_TRUE(b->HasTarget());
}

// What a plan orders by the target's kind and what stands where the army's move ends.
TEST_F(AITargetTest, PlansOrderByWhatStandsAtTheEndOfThePath)
{
    MakeMap(10, 3, 2);
    City* ownCity = AddCity(0, {9, 0});
    City* otherCity = AddCity(1, {9, 2});
    Start();
    RecordingCommands commands;
    // Kind picks the registry the target comes from, Standing what is put on the end hex. An
    // ArmyKind row aims at the occupant itself, so it needs OwnArmy or OtherArmy; with another
    // standing the target would be requested for a null army.
    enum Kind { ArmyKind, CityKind, PointKind };
    enum Standing { Nothing, OwnArmy, OtherArmy, OwnCity, OtherCity };
    struct Case {
        Kind kind;
        Standing standing;
        bool moves;
        bool attacks;
        bool pending;
    };
    // Along row 1 from (0, 1): the end hex (3, 1) is three steps away.
    const Case cases[] = {
        {ArmyKind, OwnArmy, true, false, true},  {ArmyKind, OtherArmy, true, false, true},
        {CityKind, OwnArmy, true, false, false}, {CityKind, OtherArmy, true, false, true},
        {CityKind, OwnCity, true, false, true},  {CityKind, OtherCity, true, false, true},
        {PointKind, Nothing, true, false, false}, {PointKind, OwnArmy, true, false, true},
        {PointKind, OtherArmy, true, false, true}, {PointKind, OwnCity, true, false, false},
    };
    const HexCoord end{3, 1};
    CampaignNode* node = map_->HexAtCoord(end);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.kind) + "/" + std::to_string(c.standing);
        Army* army = Place(0, {0, 1}, {3});
        army->movementLeft = 40;
        Army* occupant = c.standing == OwnArmy || c.standing == OtherArmy
                             ? Place(c.standing == OwnArmy ? 0 : 1, end, {2})
                             : nullptr;
        // A city target's city, and a city standing there, is moved onto the end hex for the plan.
        City* city = c.standing == OtherCity ? otherCity : ownCity;
        // Both cities serve several rows, so the home hex is kept here and put back at the end of
        // the row. The position is held twice, on the city and on the map node, and both are
        // changed and undone.
        const HexCoord cityHex = city->Hex();
        const bool cityThere = c.kind == CityKind || c.standing == OwnCity || c.standing == OtherCity;
        if (cityThere) {
            city->SetHex(end.column, end.row);
            node->SetCity(city);
        }
        // The casts give the branches one common type; pointers to different target classes do not
        // convert to each other in a conditional expression.
        AITarget* target = c.kind == ArmyKind ? static_cast<AITarget*>(ArmyTargetFor(occupant, 0))
                           : c.kind == CityKind ? static_cast<AITarget*>(CityTargetFor(city, 0))
                                                : static_cast<AITarget*>(DefendPointTargetFor(&end, 0));
        commands.paths.clear();
        EXPECT_TRUE(target->Plan(Computer(0), &commands, map_.get(), army)) << what;
        // An ASSERT, because the front() below is undefined on an empty list.
        ASSERT_EQ(commands.paths.size(), c.moves ? 1u : 0u) << what;
        // The army stops at (2, 1), one hex short, when anything stands on (3, 1), and steps onto
        // (3, 1) only when it is empty.
        const HexPath walked = {{1, 1}, {2, 1}};
        const HexPath onto = {{1, 1}, {2, 1}, {3, 1}};
        EXPECT_EQ(commands.paths.front(), c.standing == Nothing ? onto : walked) << what;
        EXPECT_TRUE(commands.attacks.empty()) << what;
        // One computer player serves all rows, so a row expecting null after a row with a pending
        // army also shows that nothing is carried over.
        EXPECT_EQ(Computer(0)->PendingArmy(), c.pending ? army : nullptr) << what;
        if (cityThere) {
            city->SetHex(cityHex.column, cityHex.row);
            node->SetCity(nullptr);
        }
        if (occupant)
            ArmiesManager::Instance()->RemoveArmy(occupant);
        // Both armies go before the next row, which places its own on the same two hexes.
        ArmiesManager::Instance()->RemoveArmy(army);
    }
}

TEST_F(AITargetTest, PlansNextToTheTargetAtTheArmysHexOrOutOfReach)
{
    MakeMap(10, 3, 2);
    City* walled = AddCity(1, {8, 1});
    Army* army = Place(0, {0, 1}, {3});
    Army* enemy = Place(1, {1, 1}, {3});
    Start();
    RecordingCommands commands;
    army->movementLeft = 40;
    EXPECT_TRUE(ArmyTargetFor(enemy, 0)->Plan(Computer(0), &commands, map_.get(), army));
    EXPECT_TRUE(commands.moves.empty()) << "next to it: no move";
    const std::vector<std::pair<Army*, HexCoord>> attacked = {{army, {1, 1}}};
    EXPECT_EQ(commands.attacks, attacked) << "the attack at once";
    EXPECT_EQ(Computer(0)->PendingArmy(), nullptr);

    // Without movement Plan still answers true and simply orders nothing; false is kept for a
    // target that cannot be reached, as with the city below.
    army->movementLeft = 0;
    commands.attacks.clear();
    const HexCoord far{6, 1};
    EXPECT_TRUE(DefendPointTargetFor(&far, 0)->Plan(Computer(0), &commands, map_.get(), army)) << "planned";
    EXPECT_TRUE(commands.moves.empty() && commands.attacks.empty()) << "no move left: no order";

    // Movement is given back so that the ring of terrain around the city is the only thing left to
    // stop the plan.
    army->movementLeft = 40;
    std::vector<HexCoord> around;
    map_->NeighbourCoords(around, walled->Hex());
    for (const HexCoord& hex : around)
        map_->HexAtCoord(hex)->terrain = 5;
    EXPECT_FALSE(CityTargetFor(walled, 0)->Plan(Computer(0), &commands, map_.get(), army)) << "walled in";
    EXPECT_TRUE(commands.moves.empty() && commands.attacks.empty());
}

} // namespace
