/*
 * Checks how relations and war states between players move when they declare war, make peace,
 * attack, trespass or pay tribute, and which cards reach a human player. StartCampaign fills the
 * campaign singletons; the tests then drive the AIManager singleton directly and read the pair
 * values back, often with the two indexes swapped, because a pair shares one relation and one war
 * state. Many tests walk a table of start values and write both pair values afresh for each row,
 * so that one row does not feed the next. TearDown deletes the singletons, which keeps relations
 * from leaking into the next test.
 */
#include "ai/AIPlayer.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "core/GameRandom.h"
#include "files/CompressedFilesystemManager.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/campaign/CityFixtures.h"
#include "shell/GameTexts.h"
#include "support/TempFolder.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

// Players 0..n-1 of nations 20, 21, ..., each alive through a field army; the listed ones human.
class AIDiplomacyTest : public ::testing::Test {
protected:
    // Tests that rebuild the campaign in a loop also call this by hand, and gtest runs it once
    // more after the body, so it has to work when the singletons are already gone.
    void TearDown() override
    {
        RUSureDialog::DeleteInstance();
        GameTexts::DeleteInstance();
        campaigntest::DeleteCampaignSingletons();
    }
    // Players and armies go in before InitCampaign, so the AI starts with its sides in place.
    // armies_[i] belongs to player i. The difficulty is pinned to 1 because the tribute figures
    // depend on it.
    void StartCampaign(u8 players, std::initializer_list<u8> humans = {})
    {
        campaigntest::InstallRatedUnitTable();
        for (u8 i = 0; i < players; ++i) {
            PlayersManager::Instance()->AddComputerPlayer(static_cast<NationId>(20 + i), true);
            armies_.push_back(campaigntest::AddArmy(static_cast<NationId>(20 + i), {i, 0}, {0}));
        }
        for (u8 human : humans)
            PlayersManager::Instance()->MakeHuman(PlayersManager::Instance()->PlayerAt(human));
        AI().InitCampaign({});
        GameModeSettings::Instance()->SetDifficulty(1);
    }
    static AIManager& AI() { return *AIManager::Instance(); }
    static AIPlayer* Computer(u8 index) { return dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerAt(index)); }
    // Cards are queued on the dialog once the texts and the interface exist.
    static void LoadTexts()
    {
        testsupport::ScopedCurrentFolder inData(VELTRUM_DATA_DIR);
        Ostrel::CompressedFilesystemManager fileSystem;
        GameTexts::Instance()->LoadGroups(fileSystem);
        GLayerManager::Instance();
    }
    // Gives an empty string when the open card is of another type, so a wrong card shows up as a
    // text mismatch and not as a null dereference.
    static std::u16string OpenCardText()
    {
        const auto* card = dynamic_cast<BasicTextCard*>(RUSureDialog::Instance()->OpenCard());
        return card ? std::u16string(card->Text()->GetText()) : u"";
    }
    // Non-owning. A loop that tears the campaign down must clear this list, or armies_[i] would
    // still point at the previous round's armies.
    std::vector<Army*> armies_;
};

TEST_F(AIDiplomacyTest, WarLowersTheRelationOnceAndTellsTheComputerSides)
{
    StartCampaign(2);
    // Even the best relation, 100, ends below -33, the limit for a hostile pair, and the worst
    // stays on the floor of -100.
    const std::pair<f32, f32> cases[] = {{100.0f, -33.76f}, {50.0f, -39.49f}, {0.0f, -52.44f}, {-100.0f, -100.0f}};
    for (const auto& [before, after] : cases) {
        // Back to peace first: a declaration between players already at war has no effect, so the
        // later rows would just read back their start value.
        AI().SetDiplomaticState(0, 1, 0);
        AI().SetRelation(0, 1, before);
        AI().DeclareWar(0, 1, true);
        EXPECT_NEAR(AI().GetRelation(0, 1), after, 0.01f) << before;
        EXPECT_EQ(AI().GetDiplomaticState(1, 0), 1);
        EXPECT_EQ(AI().GetStance(0, 1), AIManager::Hostile);
    }
    AI().DeclareWar(1, 0, true);
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), -100.0f) << "a pair at war stays as it is";
    // Both sides remember the other, the declarer as well as the one declared upon.
    EXPECT_EQ(Computer(0)->LastWarWith(), 1);
    EXPECT_EQ(Computer(1)->LastWarWith(), 0);
}

TEST_F(AIDiplomacyTest, PeaceLiftsTheRelationToNoLessThanTheThreshold)
{
    StartCampaign(2);
    // Peace maps -100..100 linearly onto -33..100, a factor of 133 / 200 = 0.665. From -50 that
    // gives -33 + 50 * 0.665 = 0.25.
    const std::pair<f32, f32> cases[] = {{-100.0f, -33.0f}, {-50.0f, 0.25f}, {0.0f, 33.5f}, {100.0f, 100.0f}};
    for (const auto& [before, after] : cases) {
        AI().SetDiplomaticState(0, 1, 1);
        AI().SetRelation(0, 1, before);
        AI().MakePeace(1, 0);
        EXPECT_NEAR(AI().GetRelation(0, 1), after, 1e-4f) << before;
        EXPECT_EQ(AI().GetDiplomaticState(0, 1), 0);
    }
    AI().SetDiplomaticState(0, 1, 1);
    AI().SetRelation(0, 1, -100.0f);
    AI().MakePeace(0, 1);
    EXPECT_EQ(AI().GetStance(0, 1), AIManager::Neutral) << "-33 is not below -33";
    // A second lift would turn -33 into -33 + 67 * 0.665 = 11.56, so an unchanged value shows that
    // the war state is looked at first.
    AI().MakePeace(0, 1);
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), -33.0f) << "peace without a war changes nothing";

    // A computer that holds a grudge refuses; the refusal costs the proposer 10 and starts a
    // grudge anew.
    AI().SetDiplomaticState(0, 1, 1);
    // A countdown of 1 is still a grudge against player 0. The refusal takes the relation from -33
    // to -43, and the fresh countdown is checked as a range, 8 to 12, not as one value.
    Computer(1)->SetGrudgeCountdown(0, 1);
    EXPECT_FALSE(AI().ProposePeace(0, 1));
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), -43.0f);
    EXPECT_GE(Computer(1)->GrudgeCountdown(0), 8);
    EXPECT_LE(Computer(1)->GrudgeCountdown(0), 12);
}

TEST_F(AIDiplomacyTest, HostileActsAndAttacks)
{
    StartCampaign(3, {0});
    struct Case {
        bool atWar;
        bool severe;
        f32 change;
    };
    // A severe act costs more than a plain one, and either costs less once the pair is at war. The
    // relation returns to 20 before each row, so the costs do not add up.
    for (const Case& c : {Case{false, false, -10.0f}, Case{false, true, -15.0f}, Case{true, false, -2.0f},
                          Case{true, true, -6.0f}}) {
        AI().SetDiplomaticState(0, 1, c.atWar ? 1 : 0);
        AI().SetRelation(0, 1, 20.0f);
        AI().OnHostileAct(0, 1, c.severe);
        EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), 20.0f + c.change) << c.atWar << c.severe;
    }
    AI().SetRelation(1, 2, 0.0f);
    // Player 2 attacks player 1 in peacetime. War comes first, taking 0 to -52.44, and the attack
    // then costs the 2 points of a plain act during war.
    AI().OnAttack(2, 1);
    EXPECT_EQ(AI().GetDiplomaticState(1, 2), 1);
    EXPECT_NEAR(AI().GetRelation(1, 2), -54.44f, 0.01f) << "war, then -2";
    EXPECT_EQ(Computer(1)->LastBattleWith(), 2);

    // With the human alliance on, the war state still changes, but neither the declaration nor the
    // severe act, which would cost 6 during war, touches the human's relation.
    GameModeSettings::Instance()->SetHumanAlliance(true);
    AI().SetDiplomaticState(0, 2, 0);
    AI().SetRelation(0, 2, 30.0f);
    AI().DeclareWar(2, 0, false);
    AI().OnHostileAct(0, 2, true);
    EXPECT_EQ(AI().GetDiplomaticState(0, 2), 1);
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 2), 30.0f) << "allied humans keep their relations";
}

TEST_F(AIDiplomacyTest, IndexesThatNameNoPlayerChangeNothing)
{
    StartCampaign(2);
    // 255 names no player, and with two players neither do 2 and 7. Writes with such an index must
    // be dropped and not land in another pair's slot, and reads give 0. The last two checks look
    // at the one real pair for that reason.
    const PlayerIndex neutral = 255;
    AI().SetRelation(neutral, 0, 50.0f);
    AI().AddRelation(0, neutral, 5.0f);
    AI().DeclareWar(neutral, 1, true);
    AI().OnAttack(1, neutral);
    AI().OnHostileAct(neutral, 0, true);
    AI().MakePeace(2, 0);
    AI().PayTribute(0, 7, 100);
    EXPECT_EQ(AI().GetRelation(neutral, 0), 0.0f);
    EXPECT_EQ(AI().GetDiplomaticState(1, neutral), 0);
    EXPECT_EQ(AI().GetRelation(0, 1), 0.0f);
    EXPECT_EQ(AI().GetDiplomaticState(0, 1), 0);
}

TEST_F(AIDiplomacyTest, DeadPlayersNeitherFightNorTalk)
{
    StartCampaign(2);
    // The field army is all that keeps player 1 alive, so removing it kills the player. armies_[1]
    // must not be used after this.
    ArmiesManager::Instance()->RemoveArmy(armies_[1]);
    AI().DeclareWar(0, 1, true);
    AI().OnAttack(0, 1);
    EXPECT_EQ(AI().GetDiplomaticState(0, 1), 0);
    EXPECT_FALSE(AI().ProposePeace(0, 1));
}

TEST_F(AIDiplomacyTest, TributeGainsFollowTheGoldBalance)
{
    StartCampaign(2);
    struct Case {
        f32 relation;
        u32 gold;
        f32 gain;
    };
    // At difficulty 1 a relation r stands for a gold balance of r * r / 5 with the sign of r. From
    // -20 the balance is -80: 80 gold bring it to 0, a gain of 20, while 100 gold leave +20, which
    // is sqrt(20 * 5) = 10, a gain of 30. From 30 the same 100 gold lift 180 to 280, worth only
    // 7.42 points.
    for (const Case& c : {Case{0, 100, 22.36f}, Case{-20, 80, 20.0f}, Case{-20, 100, 30.0f}, Case{30, 100, 7.42f},
                          Case{-20, 0, 0.0f}, Case{55, 0, 0.0f}}) {
        AI().SetRelation(0, 1, c.relation);
        EXPECT_NEAR(AI().TributeRelationGain(0, 1, c.gold), c.gain, 0.01f) << c.relation << " " << c.gold;
    }
    AI().SetRelation(0, 1, -20.0f);
    AI().PayTribute(1, 0, 80);
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), 0.0f);
    // The divisor is now 4 and no longer 5. The tribute just paid left the relation at 0, so 100
    // gold give sqrt(100 * 4) = 20.
    GameModeSettings::Instance()->SetDifficulty(2);
    EXPECT_NEAR(AI().TributeRelationGain(0, 1, 100), 20.0f, 1e-4f) << "hard: 4 gold per point squared";
}

TEST_F(AIDiplomacyTest, TributeNeededIsTheLeastGoldThatReachesTheTarget)
{
    StartCampaign(2);
    for (u32 difficulty : {0u, 1u, 2u}) {
        GameModeSettings::Instance()->SetDifficulty(difficulty);
        for (f32 relation : {-80.0f, -20.0f, -3.5f, 0.0f, 12.25f, 60.0f}) {
            // The smallest step can stay inside one whole point: 12.25 and 12.75 both have the
            // floor 12, so the answer there is 0 gold.
            for (f32 step : {0.5f, 2.0f, 10.9f, 45.0f}) {
                AI().SetRelation(0, 1, relation);
                const f32 target = relation + step;
                u32 least = 0;
                // Whole points are compared. From -20 to -18 at difficulty 1, 15 gold leave a
                // balance of -65, a relation of about -18.03 with floor -19; 16 gold give about
                // -17.89 with floor -18, so 16 is the least. A target can lie above 100, as 60 +
                // 45 does, so the search ends only because the gain is not cut at the top of the
                // scale.
                while (std::floor(relation + AI().TributeRelationGain(0, 1, least)) < std::floor(target))
                    ++least;
                EXPECT_EQ(AI().TributeNeededForRelation(1, 0, target), least)
                    << "difficulty " << difficulty << " from " << relation << " to " << target;
            }
        }
    }
}

TEST_F(AIDiplomacyTest, StartRelationsMakeAboutHalfTheComputerPlayersHostile)
{
    for (u32 seed : {1u, 7u, 12345u}) {
        StartCampaign(6, {0});
        // Seeded after the set-up, so random numbers drawn while building the campaign cannot
        // shift the sequence under test.
        GameRandom::Seed(seed);
        AI().RandomizeInitialRelations();
        u32 hostile = 0;
        for (u8 p = 1; p < 6; ++p) {
            const f32 r = AI().GetRelation(0, p);
            EXPECT_TRUE((r >= 10.0f && r <= 49.0f) || (r <= -10.0f && r >= -49.0f)) << r;
            EXPECT_EQ(r, std::floor(r));
            // Hostile here means no more than a negative relation; values from -10 to -33 would
            // still give a neutral stance.
            hostile += r < 0.0f ? 1 : 0;
            for (u8 q = 1; q < p; ++q)
                EXPECT_EQ(AI().GetRelation(p, q), 40.0f);
        }
        EXPECT_EQ(hostile, 3u) << "(5 + 1) / 2 computer players, seed " << seed;
        TearDown();
        armies_.clear();
    }
}

TEST_F(AIDiplomacyTest, HumansAgainstComputers)
{
    StartCampaign(4, {0, 3});
    // A start value that differs from the expected 0, so the reset between the two computer
    // players is visible.
    AI().SetRelation(1, 2, 70.0f);
    AI().InitRelationsHumansVsComputers();
    EXPECT_EQ(AI().GetRelation(0, 1), -100.0f);
    EXPECT_EQ(AI().GetRelation(2, 3), -100.0f);
    EXPECT_EQ(AI().GetRelation(0, 3), 100.0f);
    EXPECT_EQ(AI().GetRelation(1, 2), 0.0f);
    EXPECT_EQ(AI().GetDiplomaticState(3, 1), 1);
    EXPECT_EQ(AI().GetDiplomaticState(0, 3), 0);
    EXPECT_EQ(AI().GetDiplomaticState(1, 2), 0);
}

// Hexes (0..7, 0): territories of the cities in the order given, each hex's distance to its city.
TEST_F(AIDiplomacyTest, TrespassingCostsByDepthAndStance)
{
    StartCampaign(3);
    HexMap map(8, 2);
    ArmiesManager::Instance()->AttachHexMap(&map, nullptr);
    City* own = citytest::AddCity(20, {0, 1});
    City* second = citytest::AddCity(21, {4, 1});
    City* third = citytest::AddCity(22, {7, 1});
    // Territories are stored by city id, so the cities are indexed before an id is read, and the
    // distance arrays are allocated before SetDistanceToCity writes to them.
    CitiesManager::Instance()->IndexCities();
    map.AllocateCityDistances(3);
    const City* territory[8] = {own, own, second, second, second, second, third, third};
    const u8 distance[8] = {1, 2, 5, 4, 3, 2, 5, 5};
    for (u8 column = 0; column < 8; ++column) {
        CampaignNode* node = map.HexAt(column, 0);
        node->territory = territory[column]->Id();
        node->SetDistanceToCity(territory[column], distance[column]);
    }
    auto walk = [](u8 from, u8 to) {
        std::list<HexCoord> path;
        for (u8 column = from; column <= to; ++column)
            path.push_back({column, 0});
        return path;
    };
    struct Case {
        u8 from, to;
        f32 second, third; // relation left to the owners, from 0 (neutral)
    };
    // The depth in foreign territory is 6 minus the hex's distance to its city, and a walk costs
    // the deepest hex, not the sum: columns 2 to 5 have depths 1, 2, 3 and 4 and cost 4, not 10.
    // Columns 6 and 7 both have depth 1 and cost 1 together. Own territory is free.
    for (const Case& c : {Case{0, 1, 0, 0}, Case{1, 2, -1, 0}, Case{1, 5, -4, 0}, Case{0, 7, -4, -1}}) {
        AI().SetRelation(0, 1, 0.0f);
        AI().SetRelation(0, 2, 0.0f);
        AI().OnArmyMoved(armies_[0], walk(c.from, c.to));
        EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), c.second) << int(c.from) << ".." << int(c.to);
        EXPECT_FLOAT_EQ(AI().GetRelation(0, 2), c.third) << int(c.from) << ".." << int(c.to);
    }
    AI().SetRelation(0, 1, -40.0f);
    AI().SetRelation(0, 2, 40.0f);
    AI().OnArmyMoved(armies_[0], walk(2, 7));
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), -48.0f) << "hostile: twice the depth 4";
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 2), 40.0f) << "friendly: free";
    // The map is a local and dies before TearDown runs, so the manager singleton has to let go of
    // it here.
    ArmiesManager::Instance()->DetachHexMap();
}

TEST_F(AIDiplomacyTest, RecordSizesForEveryPlayerCount)
{
    for (u8 n = 2; n <= 16; ++n) {
        StartCampaign(n);
        for (u8 a = 1; a < n; ++a)
            for (u8 b = 0; b < a; ++b) {
                // Nonzero relations and a war bit for each pair make the last used bit a 1, so the
                // last used byte cannot be 0.
                AI().SetRelation(a, b, -1.0f);
                AI().SetDiplomaticState(a, b, 1);
            }
        const std::vector<u8> record = AI().SerializeToBytes();
        ASSERT_EQ(record.size(), 496u);
        // A pair takes 33 bits, 32 for the relation and 1 for war, rounded up to whole bytes: 3
        // players make 3 pairs, 99 bits, 13 bytes. The rest of the fixed 496 bytes must be zero.
        const size_t bits = static_cast<size_t>(n) * (n - 1) / 2 * 33;
        const size_t used = (bits + 7) / 8;
        EXPECT_NE(record[used - 1], 0) << int(n);
        EXPECT_TRUE(std::all_of(record.begin() + static_cast<long>(used), record.end(), [](u8 b) { return b == 0; }))
            << int(n);
        EXPECT_TRUE(AIManager::CheckRecord(record, n).empty()) << int(n);
        TearDown();
        armies_.clear();
    }
}

TEST_F(AIDiplomacyTest, CardsGoToTheHumanSideOnly)
{
    StartCampaign(3, {0});
    LoadTexts();
    AI().DeclareWar(1, 2, true);
    EXPECT_EQ(RUSureDialog::Instance()->QueuedCount(), 0u) << "two computer players";
    AI().DeclareWar(0, 1, false);
    EXPECT_EQ(RUSureDialog::Instance()->QueuedCount(), 0u) << "not notified";
    // This needs a pair still at peace, since 0 and 1 are at war by now. The human is the second
    // index here and gets the card all the same.
    AI().DeclareWar(2, 0, true);
    ASSERT_EQ(RUSureDialog::Instance()->QueuedCount(), 1u);
    const std::u16string computer = GameTexts::Instance()->NationName(22);
    EXPECT_EQ(OpenCardText(), GameTexts::Instance()->MessageText(6, computer.c_str()));
    // The war card still counts while it is open, hence two.
    AI().ShowTributeCard(75, 2, 0);
    EXPECT_EQ(RUSureDialog::Instance()->QueuedCount(), 2u);
}

TEST_F(AIDiplomacyTest, OnlyTheLastPeaceOfferIsAccepted)
{
    StartCampaign(3, {0});
    AI().SetDiplomaticState(0, 1, 1);
    AI().SetDiplomaticState(0, 2, 1);
    // The offer is remembered although this test loads no texts. The second offer replaces the
    // first, so accepting ends the war with player 2 alone and then clears the pending offer.
    AI().ShowPeaceOfferCard(1, 0);
    AI().ShowPeaceOfferCard(2, 0);
    AI().AcceptPendingPeaceOffer();
    EXPECT_EQ(AI().GetDiplomaticState(0, 1), 1);
    EXPECT_EQ(AI().GetDiplomaticState(0, 2), 0);
    EXPECT_EQ(AI().PendingPeaceOffer().from, AIManager::NoPlayer);
    AI().AcceptPendingPeaceOffer();
    EXPECT_EQ(AI().GetDiplomaticState(0, 1), 1) << "nothing pending";
}

} // namespace
