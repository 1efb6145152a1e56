/*
 * Checks the AI manager's basic state: relations and the stance drawn from them, passage through
 * other armies, defend point indexes, the switch for the AI, and the byte records of the manager
 * and of a computer player. StartCampaign creates players and armies before InitCampaign, and
 * TearDown deletes the singletons again. The record tests write known pair values, look at the raw
 * bytes and then load them back, so they pin the exact layout as well as the round trip.
 */
#include "ai/AIPlayer.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/campaign/CityFixtures.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

// Players 0..n-1 of nations 20, 21, ..., each alive through a field army.
class AIManagerTest : public ::testing::Test {
protected:
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }
    void StartCampaign(u8 players, const DefendPointList& defendPoints = {})
    {
        campaigntest::InstallRatedUnitTable();
        for (u8 i = 0; i < players; ++i) {
            PlayersManager::Instance()->AddComputerPlayer(static_cast<NationId>(20 + i), true);
            campaigntest::AddArmy(static_cast<NationId>(20 + i), {i, 0}, {0});
        }
        AI().InitCampaign(defendPoints);
    }
    static AIManager& AI() { return *AIManager::Instance(); }
};

TEST_F(AIManagerTest, RelationsAreSymmetricClampedAndDecideTheStance)
{
    StartCampaign(3);
    struct Case {
        f32 set;
        f32 read;
        i32 stance;
    };
    // Both limits are strict: exactly 33 and -33 are still neutral (1), and only beyond them does
    // a pair turn friendly (2) or hostile (0). Values outside -100..100 are clamped when set.
    const Case cases[] = {{33.0f, 33.0f, 1},   {33.01f, 33.01f, 2}, {-33.0f, -33.0f, 1}, {-33.01f, -33.01f, 0},
                          {250.0f, 100.0f, 2}, {-250.0f, -100.0f, 0}, {0.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        AI().SetRelation(2, 0, c.set);
        EXPECT_FLOAT_EQ(AI().GetRelation(0, 2), c.read) << c.set;
        EXPECT_EQ(AI().GetStance(0, 2), c.stance) << c.set;
    }
    AI().SetRelation(0, 2, 80.0f);
    AI().SetDiplomaticState(2, 0, 1);
    EXPECT_EQ(AI().GetStance(2, 0), AIManager::Hostile) << "at war whatever the relation";
    EXPECT_EQ(AI().GetDiplomaticState(0, 1), 0);

    // Player 0 has no city, so losing its sole army kills it, and the stored 80 no longer shows.
    ArmiesManager::Instance()->RemoveArmy(ArmiesManager::Instance()->ArmiesOf(20).front());
    EXPECT_EQ(AI().GetRelation(0, 2), 0.0f) << "a dead player's relations read as 0";
}

TEST_F(AIManagerTest, ArmiesLetOwnAndFriendlyArmiesPass)
{
    StartCampaign(3);
    Army* occupant = ArmiesManager::Instance()->ArmiesOf(21).front();
    AI().SetRelation(0, 1, 34.0f);
    AI().SetRelation(2, 1, 10.0f);
    // Passage keeps the cost of 3 for the owner and for a friendly player, where 34 is just above
    // the limit of 33. A merely neutral army blocks, shown as 255.
    EXPECT_EQ(AI().CostThroughArmy(3, 1, occupant), 3) << "its own";
    EXPECT_EQ(AI().CostThroughArmy(3, 0, occupant), 3) << "friendly";
    EXPECT_EQ(AI().CostThroughArmy(3, 2, occupant), 255) << "neutral";
}

TEST_F(AIManagerTest, RecordHoldsRawRelationsThenWarBits)
{
    StartCampaign(3);
    // The relations are exact binary fractions, so their bit patterns can be compared without
    // rounding.
    AI().SetRelation(1, 0, -12.5f);
    AI().SetRelation(2, 0, 100.0f);
    AI().SetRelation(2, 1, 0.25f);
    AI().SetDiplomaticState(2, 0, 1);
    const std::vector<u8> record = AI().SerializeToBytes();
    ASSERT_EQ(record.size(), 496u);
    // Reads the i-th 32-bit word with the highest byte first.
    const auto word = [&record](size_t i) {
        return static_cast<u32>(record[4 * i] << 24 | record[4 * i + 1] << 16 | record[4 * i + 2] << 8 | record[4 * i + 3]);
    };
    EXPECT_EQ(word(0), std::bit_cast<u32>(-12.5f)) << "row 1: (1, 0)";
    EXPECT_EQ(word(1), std::bit_cast<u32>(100.0f)) << "row 2: (2, 0)";
    EXPECT_EQ(word(2), std::bit_cast<u32>(0.25f)) << "then (2, 1)";
    // Three relations fill bytes 0 to 11, so the war bits start in byte 12, highest bit first.
    // Only the second pair, (2, 0), is at war.
    EXPECT_EQ(record[12], 0b01000000) << "war bits (1, 0), (2, 0), (2, 1)";
    EXPECT_TRUE(std::all_of(record.begin() + 13, record.end(), [](u8 b) { return b == 0; }));

    // Moves the live state away from the record, so that a refused load and a successful one can
    // be told apart.
    AI().SetRelation(2, 1, -70.0f);
    AI().SetDiplomaticState(2, 0, 0);
    EXPECT_FALSE(AI().DeserializeFrom(std::span<const u8>(record.data(), 495)));
    EXPECT_FLOAT_EQ(AI().GetRelation(1, 2), -70.0f) << "a short record changes nothing";
    EXPECT_FALSE(AI().CampaignStartSetupDone());
    ASSERT_TRUE(AI().DeserializeFrom(record));
    EXPECT_FLOAT_EQ(AI().GetRelation(1, 2), 0.25f);
    EXPECT_EQ(AI().GetDiplomaticState(0, 2), 1);
    EXPECT_TRUE(AI().CampaignStartSetupDone());
    const size_t armies = ArmiesManager::Instance()->AllArmies().size();
    // Loading has marked the start set-up as done, so this call must return without adding armies.
    AI().ApplyCampaignStartSetup(nullptr);
    EXPECT_EQ(ArmiesManager::Instance()->AllArmies().size(), armies) << "a loaded game is set up once only";
}

TEST_F(AIManagerTest, SixteenPlayersFillAllButTheLastByte)
{
    StartCampaign(16);
    for (u8 a = 1; a < 16; ++a)
        for (u8 b = 0; b < a; ++b) {
            AI().SetRelation(a, b, -1.0f);
            AI().SetDiplomaticState(a, b, 1);
        }
    const std::vector<u8> record = AI().SerializeToBytes();
    ASSERT_EQ(record.size(), 496u);
    // 120 pairs take 480 bytes of relations and 15 bytes of war bits, 495 in total, which leaves
    // one byte of the fixed size unused.
    EXPECT_EQ(record[494], 0xFF) << "120 relations and 120 war bits end in byte 494";
    EXPECT_EQ(record[495], 0);
}

TEST_F(AIManagerTest, DefendPointsSwitchAndDefaults)
{
    EXPECT_EQ(AI().Params().KillWeight, 2.5f) << "before the first campaign";
    StartCampaign(2, {{nullptr, {3, 4}}, {nullptr, {7, 1}}});
    // The index is the position in the list given to InitCampaign, and 255 means that the hex is
    // no defend point.
    EXPECT_EQ(AI().GetDefendPointIndex({7, 1}), 1);
    EXPECT_EQ(AI().GetDefendPointIndex({7, 2}), 255);
    EXPECT_EQ(AI().Params().KillWeight, 2.5f);
    EXPECT_EQ(AI().Params().NOFORT_HP_BATTLE_START_BONUS, 1);
    EXPECT_EQ(AI().Params().FORT_HP_BATTLE_START_BONUS[2], 4);
    EXPECT_EQ(AI().Params().DIP_TURNS_WITHOUT_ATTACK[0], 8u);

    // Flags gather over several calls and the AI starts only when they reach 6; the first flag
    // alone is not enough.
    AI().AddMapActionFlags(AIManager::MoveDoneFlag);
    EXPECT_FALSE(AI().AIEnabled());
    AI().AddMapActionFlags(4);
    EXPECT_TRUE(AI().AIEnabled()) << "the flags reached 6";
    EXPECT_EQ(AI().MapActionFlags(), 0) << "enabling zeroes them";
    AI().SetAIEnabled(false);
    EXPECT_FALSE(AI().AIEnabled());
}

TEST_F(AIManagerTest, ComputerPlayersRecordsAreSizedByTheirCities)
{
    StartCampaign(2);
    auto* computer = dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerAt(1));
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->SerializedSize(), 10) << "85 bits";
    for (u8 i = 0; i < 3; ++i)
        citytest::AddCity(computer->NationId(), {i, 5});
    CitiesManager::Instance()->IndexCities();
    // Each city adds 84 bits to the fixed 85: three cities make 337 bits, and 337 / 8 gives 42
    // bytes. The size follows the current number of cities, so a record one byte short is refused.
    EXPECT_EQ(computer->SerializedSize(), (3 * 84 + 85) / 8);
    const std::vector<u8> record = computer->SerializeToBytes();
    EXPECT_EQ(record.size(), 42u);
    EXPECT_TRUE(computer->DeserializeFrom(record));
    EXPECT_FALSE(computer->DeserializeFrom(std::span<const u8>(record.data(), 41)));
}

} // namespace
