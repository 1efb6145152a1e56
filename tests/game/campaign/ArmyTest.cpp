/*
 * Tests a single army: its 14-byte saved record, its units and movement, the notices it sends to
 * the computer players, its turn state and its map icon. The record tests work in both directions
 * from the same bytes, first writing armies built by hand, then reading those bytes back and
 * writing them again, and finally feeding in damaged records that must change nothing. The other
 * tests build an army with AddUnit and follow what each change does to the values derived from its
 * units.
 */
#include "CampaignFixtures.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

namespace {

using Record = std::array<u8, Army::RecordSize>;

// Three players (nations 4, 6, 9 at indexes 0, 1, 2); 6 and then 9 are the human players, so
// they sit at places 0 and 1 of the human list.
class ArmyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        players = campaigntest::AddPlayers({4, 6, 9});
        PlayersManager::Instance()->MakeHuman(players[1]);
        PlayersManager::Instance()->MakeHuman(players[2]);
        campaigntest::InstallRatedUnitTable();
    }
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }

    // A record of the wrong length fails the expectation, and the shorter of the two lengths is
    // copied so that neither buffer is overrun. ASSERT is not possible here because the function
    // returns a value.
    static Record Bytes(Army& army)
    {
        const std::vector<u8> bytes = army.SerializeToBytes();
        Record record{};
        EXPECT_EQ(bytes.size(), record.size());
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        return record;
    }
    // Adds quietly, so building an army leaves no notices behind for a test that counts them.
    static void AddUnit(Army& army, UnitTypeId type, u8 experience, u8 strength)
    {
        army.AddUnit(std::make_unique<UnitLite>(army.Owner(), type, experience, strength), true);
    }

    std::vector<Player*> players;
};

// Each record, field by field: owner index 4 bits, reinforced, moves finished, column 6, row 6,
// two known-by places of 2 bits (3: none), six units of type 5, experience 5, strength 4 bits
// (29, 0, 0: empty), six zero bits.
TEST_F(ArmyTest, RecordsHaveTheirGoldenBytes)
{
    Army empty(9, false, 0);
    empty.SetPositionHex({5, 7});
    // Index 2, not reinforced, finished (no movement left), (5, 7), none, none, six empty slots.
    EXPECT_EQ(Bytes(empty), (Record{0x24, 0x51, 0xFF, 0xA0, 0x0E, 0x80, 0x3A, 0x00, 0xE8, 0x03, 0xA0, 0x0E, 0x80, 0x00}));

    Army reinforced(4, false, 0);
    reinforced.SetPositionHex({63, 0});
    AddUnit(reinforced, 3, 2, 7);
    AddUnit(reinforced, 15, 20, 4);
    reinforced.StartTurn();
    // Raises both units, of strength 7 and 4, to the full 10, which is why the record shows 10
    // twice.
    reinforced.RestoreFullStrength(false);
    // Index 0, reinforced and so not finished, (63, 0), units (3, 2, 10) and (15, 20, 10).
    EXPECT_EQ(Bytes(reinforced),
              (Record{0x0B, 0xF0, 0x3C, 0x62, 0xA7, 0xD2, 0xBA, 0x00, 0xE8, 0x03, 0xA0, 0x0E, 0x80, 0x00}));

    Army finished(6, false, 0);
    finished.SetPositionHex({0, 50});
    AddUnit(finished, 0, 0, 10);
    finished.StartTurn();
    finished.flags |= ArmyFlag::MovesFinished;
    finished.AddKnownBy(players[2]);
    ASSERT_GT(finished.movementLeft, 0) << "finished by its flag alone";
    // Index 1, finished, (0, 50), known by human place 1, unit (0, 0, 10).
    EXPECT_EQ(Bytes(finished), (Record{0x14, 0x0C, 0x9C, 0x00, 0xAE, 0x80, 0x3A, 0x00, 0xE8, 0x03, 0xA0, 0x0E, 0x80, 0x00}));

    Army spied(9, false, 0);
    spied.SetPositionHex({12, 33});
    for (const auto& [type, experience, strength] :
         std::array<std::array<u8, 3>, 6>{{{27, 5, 15}, {1, 1, 1}, {13, 0, 10}, {22, 19, 9}, {8, 3, 7}, {26, 7, 2}}})
        AddUnit(spied, type, experience, strength);
    spied.StartTurn();
    spied.AddKnownBy(players[1]);
    spied.AddKnownBy(players[2]);
    // A repeated player is not entered twice; both places are taken already, by human places 0 and
    // 1.
    spied.AddKnownBy(players[1]);
    // Index 2, free to move, (12, 33), known by places 0 and 1, six units.
    EXPECT_EQ(Bytes(spied), (Record{0x20, 0xC8, 0x47, 0x65, 0xF0, 0x84, 0x5A, 0x0A, 0xB4, 0xE5, 0x03, 0x7D, 0x1C, 0x80}));
}

TEST_F(ArmyTest, RecordsReadBackToTheSameArmyAndTurnState)
{
    struct Case {
        const char* name;
        Record record;
        NationId owner;
        u32 flags;
        u8 movementLeft;
        size_t units;
        size_t knownBy;
    };
    const Case cases[] = {
        {"empty", {0x24, 0x51, 0xFF, 0xA0, 0x0E, 0x80, 0x3A, 0x00, 0xE8, 0x03, 0xA0, 0x0E, 0x80, 0x00}, 9,
         ArmyFlag::MovesFinished, 0, 0, 0},
        {"reinforced", {0x0B, 0xF0, 0x3C, 0x62, 0xA7, 0xD2, 0xBA, 0x00, 0xE8, 0x03, 0xA0, 0x0E, 0x80, 0x00}, 4,
         ArmyFlag::Reinforced, 0, 2, 0},
        {"finished", {0x14, 0x0C, 0x9C, 0x00, 0xAE, 0x80, 0x3A, 0x00, 0xE8, 0x03, 0xA0, 0x0E, 0x80, 0x00}, 6,
         ArmyFlag::MovesFinished, 0, 1, 1},
        {"spied", {0x20, 0xC8, 0x47, 0x65, 0xF0, 0x84, 0x5A, 0x0A, 0xB4, 0xE5, 0x03, 0x7D, 0x1C, 0x80}, 9, 0, 6, 6, 2},
    };
    for (const Case& c : cases) {
        // 55 is no player's nation, so the right owner afterwards can only have come from the
        // index in the record.
        Army army(55, false, 0);
        ASSERT_TRUE(army.DeserializeFrom(c.record)) << c.name;
        EXPECT_EQ(army.Owner(), c.owner) << c.name;
        EXPECT_EQ(army.flags, c.flags) << c.name;
        // The record has no field for movement points. An army with neither bit set comes back
        // with its full allowance, 6 for the last case.
        EXPECT_EQ(army.movementLeft, c.movementLeft) << c.name << ": either bit leaves no movement";
        EXPECT_EQ(army.Units().size(), c.units) << c.name;
        EXPECT_EQ(army.KnownBy().size(), c.knownBy) << c.name;
        EXPECT_EQ(army.GetItems().size(), c.units) << c.name;
        EXPECT_EQ(Bytes(army), c.record) << c.name;
    }
    EXPECT_TRUE(AIManager::Instance()->Notices().empty()) << "loaded units are not reported";
}

TEST_F(ArmyTest, RefusedRecordsLeaveTheArmyAsItWas)
{
    const Record good{0x20, 0xC8, 0x47, 0x65, 0xF0, 0x84, 0x5A, 0x0A, 0xB4, 0xE5, 0x03, 0x7D, 0x1C, 0x80};
    struct Case {
        const char* name;
        Record record;
        size_t length;
    };
    Record noOwner = good;
    noOwner[0] = 0x30; // owner index 3: there are three players
    Record noHuman = good;
    noHuman[2] = 0x4B; // known-by place 2: there are two human players
    // 0x4F also changes the second known-by place from 1 to 3, which means none and is allowed, so
    // the unit type alone is the reason for refusal.
    Record randomType = good;
    randomType[2] = 0x4F; // first unit type 28 (the set-up's random type)
    randomType[3] = 0x85;
    Record typeThirty = good;
    typeThirty[2] = 0x4F; // first unit type 30
    typeThirty[3] = 0xC5;
    const Case cases[] = {
        {"owner without a player", noOwner, 14},   {"known by no human", noHuman, 14},
        {"unit type 28", randomType, 14},          {"unit type 30", typeThirty, 14},
        {"one byte short", good, 13},              {"nothing", good, 0},
    };
    for (const Case& c : cases) {
        Army army(4, false, 0);
        army.SetPositionHex({3, 3});
        AddUnit(army, 2, 1, 9);
        army.StartTurn();
        // Owner, position and units are all compared through the record. The units come after the
        // owner and position, so a bad type found late must not leave those already replaced.
        const Record before = Bytes(army);
        EXPECT_FALSE(army.DeserializeFrom(std::span<const u8>(c.record.data(), c.length))) << c.name;
        EXPECT_EQ(Bytes(army), before) << c.name;
        // Checked separately because the record does not carry movement points.
        EXPECT_EQ(army.movementLeft, 6) << c.name;
    }
}

TEST_F(ArmyTest, SeventhUnitIsDeletedAndChangesNothing)
{
    Army army(4, false, 0);
    for (UnitTypeId type : {15, 16, 20, 21, 15, 16})
        AddUnit(army, type, 0, 10);
    ASSERT_EQ(army.movementPerTurn, 12);
    // Type 0 moves only 6, so taking it would pull the army down from 12. It is added without the
    // quiet flag, and yet no notice may follow because nothing changed.
    army.AddUnit(std::make_unique<UnitLite>(4, 0, 0, 10), false);
    EXPECT_EQ(army.UnitCount(), 6);
    EXPECT_EQ(army.movementPerTurn, 12) << "the slower seventh unit was not taken";
    EXPECT_TRUE(AIManager::Instance()->Notices().empty());
}

TEST_F(ArmyTest, MovementIsThatOfTheSlowestClass)
{
    Army army(4, false, 0);
    EXPECT_EQ(army.SlowestUnitClass(), UnitTypes::NoClass);
    // Adding and removing units recompute the movement by themselves; the explicit call is needed
    // only because this army has had no change yet.
    army.RecomputeMovement();
    EXPECT_EQ(army.movementPerTurn, 255) << "an army without units";
    EXPECT_TRUE(army.IsEmpty());
    AddUnit(army, 15, 0, 10); // class 2, 12 points
    EXPECT_EQ(army.movementPerTurn, 12);
    AddUnit(army, 0, 0, 10); // class 1, 6 points
    EXPECT_EQ(army.SlowestUnitClass(), 1u);
    EXPECT_EQ(army.movementPerTurn, 6);
    army.StartTurn();
    EXPECT_EQ(army.movementLeft, 6);
    EXPECT_TRUE(army.CanStillMove());
    // The caller now owns the unit, so slow still points to a live object when the second removal
    // looks for it in vain. Without the class 1 unit the army is back at 12.
    std::unique_ptr<UnitLite> slow = army.RemoveUnit(army.Units()[1], false, false);
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(army.movementPerTurn, 12);
    EXPECT_EQ(army.RemoveUnit(slow.get(), true, false), nullptr) << "not in the army any more";
}

TEST_F(ArmyTest, UnitChangesAreReportedUnlessQuietOrInASingleBattle)
{
    Army field(4, false, 0);
    // The second constructor argument marks a garrison, and that decides which of the two kinds of
    // notice is sent.
    Army garrison(4, true, 0);
    field.AddUnit(std::make_unique<UnitLite>(4, 5, 0, 10), false);
    garrison.AddUnit(std::make_unique<UnitLite>(4, 5, 0, 10), false);
    field.AddUnit(std::make_unique<UnitLite>(4, 5, 0, 10), true);
    GameModeSettings::Instance()->SetGameType(2);
    field.AddUnit(std::make_unique<UnitLite>(4, 5, 0, 10), false);
    field.DeleteAllUnits(true);
    const std::vector<AINotice> expected = {
        {AINotice::ArmyChanged, &field}, {AINotice::GarrisonChanged, &garrison}, {AINotice::ArmyChanged, &field}};
    // Notices are compared in order and by the address of the army they name.
    EXPECT_EQ(AIManager::Instance()->Notices(), expected);
    EXPECT_EQ(field.CurrentRating(), 0.0f) << "the notice recomputed the ratings of the emptied army";
}

TEST_F(ArmyTest, AppearanceCountsOnlyUnderSpecialRules)
{
    // The last argument is the number of turns to wait.
    Army army(4, false, 2);
    army.StartTurn();
    EXPECT_FALSE(army.IsWaitingToAppear());
    EXPECT_EQ(army.appearanceCounter, 0);

    GameModeSettings::Instance()->SetSpecialRules(true);
    // The answer follows the rule setting at once, without a new turn. The turn started before the
    // rules were switched on has not been counted.
    EXPECT_TRUE(army.IsWaitingToAppear());
    army.StartTurn();
    EXPECT_EQ(army.appearanceCounter, 1);
    EXPECT_EQ(army.flags & ArmyFlag::Appeared, 0u);
    army.StartTurn();
    EXPECT_EQ(army.appearanceCounter, 2);
    EXPECT_NE(army.flags & ArmyFlag::Appeared, 0u);
    EXPECT_FALSE(army.IsWaitingToAppear());
    // Once the army has appeared the counter stays at 2, however many turns follow.
    army.StartTurn();
    EXPECT_EQ(army.appearanceCounter, 2);
}

TEST_F(ArmyTest, TurnStateAndStrength)
{
    Army army(6, false, 0);
    // Strength 5 of 10 halves the rating of 23 to 11.5; the full rating leaves the strength out
    // and uses 23.
    AddUnit(army, 20, 5, 5);  // level 2: rates (20 + 1 + 1 + 1) / 2
    AddUnit(army, 12, 0, 10); // rates 12
    army.StartTurn();
    army.ComputeStrengthRatings();
    EXPECT_FLOAT_EQ(army.CurrentRating(), 11.5f + 12.0f);
    EXPECT_FLOAT_EQ(army.FullRating(), 23.0f + 12.0f);
    EXPECT_EQ(army.StrongestUnitClass(), 2u);
    EXPECT_EQ(army.MissingStrength(), 5u);
    // The two units lose two points between them, so 5 missing points become 7.
    army.ApplyUnpaidAttrition();
    EXPECT_EQ(army.MissingStrength(), 7u);

    army.FinishMoves();
    EXPECT_FALSE(army.CanStillMove());
    EXPECT_EQ(ArmiesManager::Instance()->LastMovedArmy(6), &army) << "6 is the first human";
    // army is local and would be gone before TearDown, so the manager must not keep its address.
    ArmiesManager::Instance()->SetLastMovedArmy(6, nullptr);
    army.StartTurn();
    EXPECT_TRUE(army.CanStillMove());
}

// The map icon goes on and off the map layer through the army's map side only: a list widget that
// detaches the army's row from a layer leaves the icon where it is.
TEST_F(ArmyTest, MapIconLeavesItsLayerOnlyThroughTheMapSide)
{
    // Four layers give the indexes 0 to 3, and the army's icon belongs on the last.
    GLayerManager::Instance()->AddLayers(4);
    Army army(6, false, 0);
    AddUnit(army, 15, 0, 10);
    army.RefreshMapIcon();
    ASSERT_NE(army.MapIcon(), nullptr);
    // An army is both a map object and a list row, and each side has its own DetachFromLayer.
    // These references choose which one is called on the same army.
    Renderable& onMap = army;
    ListItem& row = army;
    onMap.AttachToLayer(onMap.MapLayer());
    const auto icon = army.MapIcon()->Shape();
    ASSERT_TRUE(GLayerManager::Instance()->Layer(3)->Contains(icon.Get()));
    // Even with the icon's own layer number, the row's call must not touch the icon; the same
    // number through onMap removes it.
    row.DetachFromLayer(3);
    EXPECT_TRUE(GLayerManager::Instance()->Layer(3)->Contains(icon.Get()));
    onMap.DetachFromLayer(3);
    EXPECT_FALSE(GLayerManager::Instance()->Layer(3)->Contains(icon.Get()));
    EXPECT_EQ(army.MakeMapIcon(100), nullptr) << "no icon for a class outside 0..4";
}

} // namespace
