// The campaign maps the data builder wrote: every campaign a set-up screen offers loads with
// every set-up that screen allows, with a distance file that fits it, refuses every damaged
// form of its map, and plays headless to its end within its rounds.
#include "MapFixtures.h"
#include "SaveFixtures.h"
#include "campaign/SaveGameManager.h"
#include "core/GameRandom.h"
#include "campaign/CampaignObjectives.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "campaign/ScriptedCampaignSetup.h"
#include "campaign/HexMap.h"
#include "core/WideString.h"
#include "shell/GameTexts.h"
#include "files/CompressedFilesystemManager.h"
#include "support/DataFolderAssets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The campaigns of the single-player, hot-seat and quick set-up screens.
constexpr u32 SingleCampaigns[] = {28, 2, 3, 0, 1, 4, 5, 6, 7, 8, 9};
// Each of these needs at least two entries in its nation list, because the set-ups below use
// choices 0 and 1 for the two humans.
constexpr u32 HotSeatCampaigns[] = {10, 11, 12, 13, 14};
constexpr u32 QuickCampaigns[] = {16, 17, 18, 19, 20};

// One way of starting a campaign.
struct GameSetUp {
    u32 campaign;
    bool multiplayer;
    bool alliance;
    u8 first;  // choices in the campaign's nation list
    // Has a meaning in hot-seat games alone; other set-ups leave it at 0.
    u8 second;
    std::string Describe() const
    {
        return "campaign " + std::to_string(campaign) + (multiplayer ? " hot seat" : "") + (alliance ? " allied" : "") +
               ", choices " + std::to_string(first) + "/" + std::to_string(second);
    }
};

// Every set-up the screens allow: one human of any listed nation, or two humans of the two
// listed nations in either order, allied or not.
std::vector<GameSetUp> AllSetUps()
{
    // The order matters to the callers: all set-ups of one campaign follow each other, and the
    // first has choice 0. Two tests keep one set-up per campaign by comparing with the last one
    // kept, which would let duplicates through if the campaigns were mixed.
    std::vector<GameSetUp> games;
    // The two arrays differ in length and so in type; the spans give them a common one to loop
    // over.
    for (std::span<const u32> list : {std::span<const u32>(SingleCampaigns), std::span<const u32>(QuickCampaigns)})
        for (u32 campaign : list)
            for (u8 choice = 0; choice < GameModeSettings::CampaignNations(campaign).size(); ++choice)
                games.push_back({campaign, false, false, choice, 0});
    // Four games per campaign: allied or not, and for each the choices 0/1 and 1/0.
    for (u32 campaign : HotSeatCampaigns)
        for (bool alliance : {false, true})
            for (u8 first : {0, 1})
                games.push_back({campaign, true, alliance, first, static_cast<u8>(1 - first)});
    return games;
}

class BuiltCampaignsTest : public rulestest::RulesTest {
protected:
    void SetUp() override
    {
        // The skip leaves the set-up before the folder is changed or anything is loaded. The
        // tear-down still runs, and resetting the empty members there does nothing.
        if (!testsupport::DataFolderAssets::Built())
            GTEST_SKIP() << "the data folder has not been built";
        // Comes before the rules are loaded, since relative paths are resolved against the current
        // folder from here on.
        folder_.emplace(VELTRUM_DATA_DIR);
        // As the game does at start-up: the computer players' set-up draws random free slots.
        GameRandom::Seed(1);
        std::string error;
        ASSERT_TRUE(LoadRulesSchema(built_, error)) << error;
    }
    void TearDown() override
    {
        // The screen goes before the base class clears up the managers it works with, and before
        // the data folder is left.
        screen_.reset();
        folder_.reset();
        RulesTest::TearDown();
    }
    // Loads the set-up's campaign and gives the humans their nations.
    bool Load(const GameSetUp& game)
    {
        // Starts from the defaults so that nothing of the previous game's campaign, mode or
        // alliance stays, and has the settings complete before the screen is made and loaded.
        GameModeSettings* settings = GameModeSettings::Instance();
        settings->ResetDefaults();
        settings->SetCampaignId(game.campaign);
        game.multiplayer ? settings->SetMultiplayer() : settings->ClearMultiplayer();
        settings->SetHumanAlliance(game.alliance);
        // The new screen is constructed before the assignment destroys an old one. The tests
        // therefore reset screen_ at the end of each round, so that two campaigns do not overlap.
        // After a failed load the screen is kept, and callers read its Error.
        screen_ = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(game.campaign));
        if (!screen_->LoadCampaign(built_))
            return false;
        const std::span<const NationId> nations = GameModeSettings::CampaignNations(game.campaign);
        PlayersManager* players = PlayersManager::Instance();
        // The players are looked up after the load, and the choice is an index into the campaign's
        // nation list, not a nation number.
        Player* first = players->PlayerByNation(nations[game.first]);
        Player* second = game.multiplayer ? players->PlayerByNation(nations[game.second]) : nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns bool.
        EXPECT_TRUE(first && (second || !game.multiplayer)) << game.Describe();
        screen_->SetHumanPlayers(first, second, false, true);
        return true;
    }
    std::vector<u8> BuiltFile(const std::string& name)
    {
        // A file that cannot be opened gives an empty vector and no failure here; the callers find
        // out by comparing the size or checking for empty.
        std::vector<u8> bytes;
        const std::unique_ptr<Ostrel::FileHandle> file = built_.Open(name, Ostrel::FileMode::Read, Ostrel::FileKind::Package);
        if (file)
            file->ReadAll(bytes);
        return bytes;
    }

    // Optional, so that the current folder changes in SetUp after the skip check and not when the
    // fixture is constructed.
    std::optional<testsupport::ScopedCurrentFolder> folder_;
    Ostrel::CompressedFilesystemManager built_;
    std::unique_ptr<CampaignMapScreen> screen_;
};

TEST_F(BuiltCampaignsTest, EveryOfferedCampaignLoadsWithEverySetUp)
{
    for (const GameSetUp& game : AllSetUps()) {
        ASSERT_TRUE(Load(game)) << game.Describe() << ": " << screen_->Error();
        const HexMap& map = *screen_->GetHexMap();
        const u32 cities = static_cast<u32>(CitiesManager::Instance()->AllCities().size());
        const u32 points = static_cast<u32>(screen_->DefendPoints().size());
        const std::string name = GameModeSettings::CampaignDataName(game.campaign);
        // Two bytes, then one byte per hex for every city and defend point. The number of hexes is
        // width times height, less one for every two rows: a map of 10 by 5 has 50 - 2 = 48, and
        // with 3 cities and 1 point the file has 2 + 48 * 4 = 194 bytes.
        EXPECT_EQ(BuiltFile(name + ".dist").size(), 2 + (map.Width() * map.Height() - map.Height() / 2) * (cities + points))
            << game.Describe();
        EXPECT_LE(PlayersManager::Instance()->PlayerCount(), 16) << game.Describe();
        EXPECT_EQ(PlayersManager::Instance()->HumanPlayers().size(), game.multiplayer ? 2u : 1u) << game.Describe();
        // A hot-seat game has the one conquer-all objective.
        if (game.multiplayer) {
            EXPECT_EQ(screen_->Objectives()->Objectives().size(), 1u) << game.Describe();
        }
        // Every city sits in its own territory.
        for (const City* city : CitiesManager::Instance()->AllCities())
            EXPECT_EQ(map.HexAtCoord(city->Hex())->territory, city->Id()) << game.Describe() << " " << city->Name();
        screen_.reset();
    }
}

TEST_F(BuiltCampaignsTest, EveryObjectiveDescribesItselfFromTheTexts)
{
    // The texts must be loaded before an objective describes itself, because the lines are put
    // together from them.
    GameTexts::Instance()->LoadGroups(built_);
    for (u32 campaign : SingleCampaigns) {
        ASSERT_TRUE(Load({campaign, false, false, 0, 0})) << screen_->Error();
        for (const auto& objective : screen_->Objectives()->Objectives()) {
            char16_t line[256] = {u'?'};
            objective->Describe(line, 256);
            const std::u16string text(line);
            EXPECT_FALSE(text.empty()) << "campaign " << campaign;
            // A placeholder still in the line means that a text expects a value the objective did
            // not fill in.
            EXPECT_EQ(text.find(u"%d"), std::u16string::npos) << "campaign " << campaign;
            EXPECT_EQ(text.find(u"%ls"), std::u16string::npos) << "campaign " << campaign;
        }
        // A city objective names its city.
        for (const auto& objective : screen_->Objectives()->Objectives()) {
            // The cast picks out the objectives about taking a city; for the other kinds it gives
            // null and they are passed over.
            if (const auto* taken = dynamic_cast<const CityTakenObjective*>(objective.get())) {
                char16_t line[256] = {};
                taken->Describe(line, 256);
                std::u16string name;
                // City names are UTF-8 and the described line is UTF-16, so the name is converted
                // before the search.
                Ostrel::Utf8ToWideString(CitiesManager::Instance()->FindCity(taken->city, NoNation)->Name().c_str(), name);
                EXPECT_NE(std::u16string(line).find(name), std::u16string::npos);
            }
        }
        screen_.reset();
    }
    GameTexts::DeleteInstance();
}

TEST_F(BuiltCampaignsTest, EveryCampaignPlayedWithoutOrdersEndsWithinItsRounds)
{
    // Keeps the first set-up of each campaign, relying on AllSetUps listing a campaign's games
    // next to each other.
    std::vector<GameSetUp> firsts;
    for (const GameSetUp& game : AllSetUps())
        if (firsts.empty() || firsts.back().campaign != game.campaign)
            firsts.push_back(game);
    for (const GameSetUp& game : firsts) {
        ASSERT_TRUE(Load(game)) << game.Describe() << ": " << screen_->Error();
        const CampaignObjectives& objectives = *screen_->Objectives();
        // One round per year with both end years counted: from -300 to -290 makes 11 rounds. The
        // absolute value keeps the count positive whichever way the years run. Each human takes a
        // turn per round, so a hot-seat game may use 22.
        const u32 rounds = static_cast<u32>(std::abs(objectives.EndYear() - objectives.StartYear())) + 1;
        const u32 turns = maptest::PlayWithoutOrders(*screen_);
        ASSERT_TRUE(screen_->Ended()) << game.Describe();
        EXPECT_LE(turns, rounds * (game.multiplayer ? 2 : 1)) << game.Describe();
        screen_.reset();
    }
}

// Random legal orders for every city of the player whose turn it is, and spying on the others.
void GiveRandomOrders(const Player& player)
{
    PlayersManager* players = PlayersManager::Instance();
    // Draws from the game's own generator, so a seeded game gets the same orders on each run.
    const auto pick = [](u32 n) { return GameRandom::NextBelow(n); };
    for (City* city : CitiesManager::Instance()->CitiesOf(player.NationId())) {
        // One draw in four gives the city no order. The results of the orders are not looked at: a
        // random building or unit often cannot be ordered, and that is no failure here.
        switch (pick(4)) {
        case 0: city->OrderConstructionForComputer(pick(BuildingTypes::Count)); break;
        case 1: city->OrderUpgradeForComputer(pick(BuildingTypes::Count)); break;
        case 2: city->OrderRecruitmentForComputer(static_cast<UnitTypeId>(pick(UnitTypes::Count))); break;
        default: break;
        }
    }
    // The knowledge given out below goes to one human drawn at random, so that the saves also hold
    // spied cities, known armies and revealed players.
    Player* spy = players->HumanPlayers()[pick(static_cast<u32>(players->HumanPlayers().size()))];
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    cities[pick(static_cast<u32>(cities.size()))]->AddSpiedBy(spy);
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    // There may be no army on the map, and then there is no index to draw.
    if (!armies.empty())
        armies[pick(static_cast<u32>(armies.size()))]->AddKnownBy(spy);
    players->PlayerAt(static_cast<u8>(pick(players->PlayerCount())))->RevealCitiesTo(spy);
}

// Thirty rounds of a seeded game with random orders, saved, continued and saved again: the two
// slot files are the same bytes.
TEST_F(BuiltCampaignsTest, EveryCampaignContinuedFromItsSaveSavesTheSameBytes)
{
    testsupport::TempFolder saves;
    SaveGameManager::Instance()->SetSaveFolder(saves.Path() + "/");
    std::vector<GameSetUp> firsts;
    for (const GameSetUp& game : AllSetUps())
        if (firsts.empty() || firsts.back().campaign != game.campaign)
            firsts.push_back(game);
    GameModeSettings* settings = GameModeSettings::Instance();
    for (const GameSetUp& game : firsts) {
        // Each campaign gets its own seed, so its game does not depend on how many numbers the
        // campaigns before it drew.
        GameRandom::Seed(game.campaign + 1);
        settings->SetLoadingSavedGame(false);
        ASSERT_TRUE(Load(game)) << game.Describe() << ": " << screen_->Error();
        settings->SetAutosave(false);
        const PlayersManager* players = PlayersManager::Instance();
        u32 humanTurns = 0;
        // Counts turns and not rounds, so two humans need 60 for thirty rounds. The frame limit
        // keeps a game that no longer advances from hanging the test, and a game that ends early
        // is saved as it stands.
        for (u32 frame = 0; frame < 100000 && humanTurns < 30 * (game.multiplayer ? 2 : 1) && !screen_->Ended(); ++frame) {
            const Player* current = screen_->CurrentPlayer();
            // Orders are given once the turn is a human's and no action is waiting. Until then the
            // loop just updates the screen, which lets the computer players move.
            if (current && players->IsHumanIndex(current->Index()) && !screen_->HasQueuedActions()) {
                ++humanTurns;
                GiveRandomOrders(*current);
                screen_->RequestEndTurn();
            }
            screen_->Update();
        }
        // The last RequestEndTurn may have passed the turn to a computer player. The game is run
        // on until a human has it again, since the save is written for the current player.
        for (u32 frame = 0; frame < 1000 && !players->IsHumanIndex(screen_->CurrentPlayer()->Index()); ++frame)
            screen_->Update();
        ASSERT_TRUE(SaveGameManager::Instance()->SaveGame(0, screen_->CurrentPlayer()->Index())) << game.Describe();
        const std::vector<u8> saved = *testsupport::ReadFileBytes(saves / "slot0.sav");
        // Both settings must be in place before LoadCampaign, which then continues slot 0 instead
        // of starting the campaign afresh.
        settings->SetLoadingSavedGame(true);
        settings->SetCurrentSlot(0);
        screen_ = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(game.campaign));
        // SetHumanPlayers is not called this time: who is human has to come out of the save, or
        // the second file would differ.
        ASSERT_TRUE(screen_->LoadCampaign(built_)) << game.Describe() << ": " << screen_->Error();
        ASSERT_TRUE(SaveGameManager::Instance()->SaveGame(1, screen_->CurrentPlayer()->Index())) << game.Describe();
        // The helper describes the first difference found, so an empty text means equal files and
        // a failure says where to look.
        EXPECT_EQ(savetest::DescribeSaveDifference(saved, *testsupport::ReadFileBytes(saves / "slot1.sav")), "")
            << game.Describe();
        // Switched off again, so that the next campaign starts new.
        settings->SetLoadingSavedGame(false);
        screen_.reset();
    }
    SaveGameManager::DeleteInstance();
}

// The bytes of every record a save holds of the model: armies, computer players, relations.
std::vector<std::vector<u8>> SavedRecords()
{
    // The order is fixed: armies, then computer players, then the AI manager. The difficulty test
    // reads the records back by position and has to follow the same order.
    std::vector<std::vector<u8>> records;
    const auto keep = [&records](Serializable& record) {
        u16 size = 0;
        const u8* bytes = record.Serialize(size);
        // The bytes are copied at once, so the records kept do not depend on the buffer that
        // Serialize returns.
        records.emplace_back(bytes, bytes + size);
    };
    for (Army* army : ArmiesManager::Instance()->AllArmies())
        keep(*army);
    // The cast result is used unchecked, so each computer player has to be an AIPlayer.
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        keep(*dynamic_cast<AIPlayer*>(player));
    keep(*AIManager::Instance());
    return records;
}

TEST_F(BuiltCampaignsTest, TheComputerPlayersSetUpEveryCampaignAtEveryDifficulty)
{
    u32 placed = 0;
    for (const GameSetUp& game : AllSetUps()) {
        // One nation choice per campaign and alliance setting is enough here, as each is played at
        // three difficulties.
        if (game.first != 0)
            continue;
        for (u32 difficulty = 0; difficulty < 3; ++difficulty) {
            // Difficulty stays below 7, so no two runs share a seed: campaign 2 at difficulty 1
            // gets 1 + 14 = 15.
            GameRandom::Seed(difficulty + 7 * game.campaign);
            GameModeSettings::Instance()->ResetDefaults();
            GameModeSettings::Instance()->SetDifficulty(difficulty);
            const std::string what = game.Describe() + " difficulty " + std::to_string(difficulty);
            // Load sets the settings again but keeps the difficulty.
            ASSERT_TRUE(Load(game)) << what << ": " << screen_->Error();
            ASSERT_EQ(GameModeSettings::Instance()->Difficulty(), difficulty);
            EXPECT_TRUE(AIManager::Instance()->CampaignStartSetupDone()) << what;
            ArmiesManager* armies = ArmiesManager::Instance();
            EXPECT_LE(armies->AllArmies().size(), ArmiesManager::MaxArmiesOnMap) << what;
            for (const ScriptedArmy& entry : ScriptedArmies(game.campaign, game.alliance)) {
                const PlayersManager* players = PlayersManager::Instance();
                const Player* owner = players->PlayerByNation(entry.nation);
                // An entry counts from its minimum difficulty on, and if its nation is in the game
                // and played by the computer. The nation that the human took gets no scripted
                // army.
                if (difficulty < entry.minimumDifficulty || !owner || !players->FindComputerPlayer(owner))
                    continue;
                const Army* army = armies->ArmyAt(HexCoord{entry.column, entry.row});
                ASSERT_NE(army, nullptr) << what << ": no army of nation " << int(entry.nation) << " at "
                                         << int(entry.column) << "," << int(entry.row);
                EXPECT_EQ(army->owner, entry.nation) << what;
                EXPECT_GE(army->UnitCount(), 4) << what;
                // Counted so that the check after the loops fails if the entries were all passed
                // over and nothing was compared.
                ++placed;
            }
            // Every computer city holds a garrison after its start bonus.
            for (Player* computer : PlayersManager::Instance()->ComputerPlayers())
                for (const City* city : computer->Cities())
                    EXPECT_GT(city->GarrisonSize(), 0) << what << " " << city->Name();
            // The records a save holds read back (into new armies) and write the same bytes again.
            const std::vector<std::vector<u8>> saved = SavedRecords();
            // Walks through the saved records in the order SavedRecords wrote them; a step left
            // out would hand each later object the wrong bytes.
            size_t at = 0;
            for (const Army* army : armies->AllArmies()) {
                // Read into a separate army, so the one on the map stays as it is and the bytes
                // written must come from the record.
                Army loaded(army->owner, false, 0);
                ASSERT_TRUE(loaded.Deserialize(saved[at])) << what;
                u16 size = 0;
                const u8* bytes = loaded.Serialize(size);
                EXPECT_EQ(std::vector<u8>(bytes, bytes + size), saved[at++]) << what;
            }
            // Players and manager are read back into the live objects, and the full comparison
            // below then shows whether they still write the same.
            for (Player* player : PlayersManager::Instance()->ComputerPlayers())
                ASSERT_TRUE(dynamic_cast<AIPlayer*>(player)->Deserialize(saved[at++])) << what;
            ASSERT_TRUE(AIManager::Instance()->Deserialize(saved[at++])) << what;
            EXPECT_EQ(SavedRecords(), saved) << what;
            screen_.reset();
        }
    }
    EXPECT_GT(placed, 100u) << "the scripted armies of the campaigns were checked";
}

// After the start set-up of each campaign the computer players' map knowledge agrees with the map:
// the defend points' tables, the city distances from the distance file, and city records whose
// sums are their armies' shares.
TEST_F(BuiltCampaignsTest, TheComputerPlayersKnowEveryCampaignsMap)
{
    u32 campaigns = 0;
    for (const GameSetUp& game : AllSetUps()) {
        if (game.first != 0 || game.multiplayer)
            continue;
        ASSERT_TRUE(Load(game)) << game.Describe() << ": " << screen_->Error();
        const AIManager* ai = AIManager::Instance();
        const DefendPointList& points = screen_->DefendPoints();
        for (size_t i = 0; i < points.size(); ++i) {
            // The AI's table and the screen's list must agree by index, not just hold the same
            // hexes.
            EXPECT_EQ(ai->DefendPointHex(static_cast<u8>(i)), points[i].hex) << game.Describe();
            EXPECT_EQ(ai->DefendPointOwner(points[i].hex), points[i].city->OwnerIndex()) << game.Describe();
        }
        const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
        // The records are indexed by city id below, so there has to be one for each city.
        ASSERT_EQ(ai->CityRecords().size(), cities.size()) << game.Describe();
        for (const City* city : cities) {
            const CityInfluenceRecord& record = ai->CityRecords()[city->Id()];
            EXPECT_EQ(record.city, city);
            // The totals are added up afresh from the shares of the single armies. A small
            // tolerance is needed because float sums depend on the order of adding.
            f32 danger = 0.0f, defence = 0.0f;
            for (const auto& [army, share] : record.dangerByArmy)
                danger += share;
            for (const auto& [army, share] : record.defenceByArmy)
                defence += share;
            EXPECT_NEAR(record.danger, danger, 1e-3f) << game.Describe() << " " << city->Name();
            EXPECT_NEAR(record.defence, defence, 1e-3f) << game.Describe() << " " << city->Name();
            EXPECT_GE(record.defence + 1e-3f, city->Garrison()->CurrentRating()) << "its garrison stands in it";
            for (const City* other : cities) {
                // Each pair of cities is checked once, with the higher id first. The distance the
                // AI holds must equal what the other city's hex stores for this city.
                if (other->Id() < city->Id()) {
                    EXPECT_EQ(ai->CityDistance(city->Id(), other->Id()),
                              screen_->GetHexMap()->HexAtCoord(other->Hex())->DistanceToCity(city))
                        << game.Describe();
                }
            }
        }
        ++campaigns;
        screen_.reset();
    }
    // A lower bound, so that the test cannot pass by skipping the campaigns.
    EXPECT_GE(campaigns, 10u);
}

TEST_F(BuiltCampaignsTest, DamagedBuiltMapsAreRefusedCleanly)
{
    // A fixed seed, and the standard defines this generator's sequence, so the same noise files
    // come up on each run.
    std::mt19937 random(19);
    for (u32 campaign : {28u, 16u, 0u}) {
        const std::string name = GameModeSettings::CampaignDataName(campaign);
        const std::vector<u8> map = BuiltFile(name + ".cmap");
        ASSERT_FALSE(map.empty()) << name;
        testsupport::MemoryFilesystem files;
        // The distance file is left whole, so a refusal must come from the map.
        files.AddFile("Damaged.dist", BuiltFile(name + ".dist"));
        GameModeSettings::Instance()->SetCampaignId(campaign);
        // One screen serves all attempts, which also shows that a refused load leaves it fit for
        // the next.
        CampaignMapScreen screen("Damaged");
        // Tries every length from 0 to one byte short of the whole map. Each must be refused with
        // an error that names the file, and no city of the part already read may stay behind.
        for (std::size_t size = 0; size < map.size(); ++size) {
            files.AddFile("Damaged.cmap", std::vector<u8>(map.begin(), map.begin() + static_cast<long>(size)));
            ASSERT_FALSE(screen.LoadCampaign(files)) << name << " cut to " << size << " bytes";
            ASSERT_NE(screen.Error().find("Damaged.cmap"), std::string::npos) << screen.Error();
            ASSERT_TRUE(CitiesManager::Instance()->AllCities().empty());
        }
        for (int i = 0; i < 200; ++i) {
            // Between 0 and 63 bytes. Noise is not required to fail, since it might form a valid
            // map by chance; if it is refused, there must be a message.
            std::vector<u8> noise(random() % 64);
            for (u8& byte : noise)
                byte = static_cast<u8>(random());
            files.AddFile("Damaged.cmap", noise);
            if (!screen.LoadCampaign(files)) {
                EXPECT_FALSE(screen.Error().empty());
            }
        }
        // After all the refusals the undamaged map has to load on the same screen, so the failures
        // above were due to the damage and left nothing in the way.
        files.AddFile("Damaged.cmap", map);
        EXPECT_TRUE(screen.LoadCampaign(files)) << screen.Error();
    }
}

} // namespace
