// The six save slots: the layout of a slot file, saving and continuing a game byte for byte, the
// gold a load keeps, deleting slots, every refusal of a missing, short or damaged slot, and that
// neither a full disk, a read-only folder nor a process killed mid-save loses the previous save.
#include "SaveFixtures.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SettingsFile.h"
#include "screens/CampaignAction.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace L = SaveSlotLayout;
using namespace savetest;
using testsupport::ReadFileBytes;

class SaveSlotsTest : public maptest::MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        Install(SaveMap(), 3, 0);
        Saves()->SetSaveFolder(folder_.Path() + "/");
    }
    void TearDown() override
    {
        screen.reset();
        SaveGameManager::DeleteInstance();
        MapTest::TearDown();
    }
    static SaveGameManager* Saves() { return SaveGameManager::Instance(); }
    static GameModeSettings* Settings() { return GameModeSettings::Instance(); }
    static Player* PlayerOf(NationId nation) { return PlayersManager::Instance()->PlayerByNation(nation); }
    static City* CityNamed(const std::string& name)
    {
        for (City* city : Cities().AllCities())
            if (city->Name() == name)
                return city;
        return nullptr;
    }
    static CitiesManager& Cities() { return *CitiesManager::Instance(); }

    // A new game of the save map: nation 12 human and to move (with 10 too in hot seat).
    void StartNewGame(bool hotSeat = false)
    {
        Settings()->SetLoadingSavedGame(false);
        hotSeat ? Settings()->SetMultiplayer() : Settings()->ClearMultiplayer();
        ASSERT_TRUE(Load()) << screen->Error();
        screen->SetHumanPlayers(PlayerOf(HumanNation), hotSeat ? PlayerOf(OneCity) : nullptr, false, true);
    }
    // Continues the game in the slot on a freshly built map.
    bool Continue(u8 slot)
    {
        Settings()->SetLoadingSavedGame(true);
        Settings()->SetCurrentSlot(slot);
        return Load();
    }
    bool Save(u8 slot) { return Saves()->SaveGame(slot, screen->CurrentPlayer()->Index()); }
    std::string SlotPath(u8 slot) const { return folder_ / SaveGameManager::SlotFileName(slot); }
    std::vector<u8> SlotBytes(u8 slot) const { return ReadFileBytes(SlotPath(slot)).value_or(std::vector<u8>{}); }
    // The slot descriptions settings.sav holds now.
    GameModeSettings::SlotDescription SlotOnDisk(u8 slot) const
    {
        GameModeSettings read;
        SettingsFile::Read(folder_.Path() + "/", read);
        return read.Slot(slot);
    }

    testsupport::TempFolder folder_;
};

TEST_F(SaveSlotsTest, TheSlotFileHoldsEveryRecordAtItsPlaceAndZerosElsewhere)
{
    StartNewGame();
    AIManager::Instance()->SetRelation(0, 1, 25.0f);
    ASSERT_TRUE(Save(0)) << Saves()->LastError();
    const std::vector<u8> image = SlotBytes(0);
    ASSERT_EQ(image.size(), 2886u);

    std::vector<bool> covered(image.size(), false);
    const auto expectAt = [&](std::size_t offset, const std::vector<u8>& record, const std::string& what) {
        ASSERT_LE(offset + record.size(), image.size()) << what;
        EXPECT_EQ(std::vector<u8>(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + record.size())), record) << what;
        std::fill(covered.begin() + static_cast<long>(offset), covered.begin() + static_cast<long>(offset + record.size()), true);
    };
    expectAt(60, GameSaveParams(2).SerializeToBytes(), "header");
    const std::vector<City*>& cities = Cities().AllCities();
    ASSERT_EQ(cities.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        expectAt(100 + 23 * i, cities[i]->SerializeToBytes(), "city " + std::to_string(i));
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    ASSERT_EQ(armies.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        expectAt(744 + 14 * i, armies[i]->SerializeToBytes(), "army " + std::to_string(i));
    const std::vector<Player*>& computers = PlayersManager::Instance()->ComputerPlayers();
    ASSERT_EQ(computers.size(), 2u);
    EXPECT_EQ(dynamic_cast<AIPlayer*>(computers[0])->SerializedSize(), 31) << "two cities";
    EXPECT_EQ(dynamic_cast<AIPlayer*>(computers[1])->SerializedSize(), 21) << "one city";
    expectAt(1920, dynamic_cast<AIPlayer*>(computers[0])->SerializeToBytes(), "first computer player");
    expectAt(1951, dynamic_cast<AIPlayer*>(computers[1])->SerializeToBytes(), "second computer player");
    expectAt(2390, AIManager::Instance()->SerializeToBytes(), "manager");
    EXPECT_NE(image[2390], 0) << "the relation was saved";
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (!covered[i]) {
            ASSERT_EQ(image[i], 0) << "byte " << i;
        }
    }
    EXPECT_EQ(image[100 + 69], 0) << "past the third city";
}

TEST_F(SaveSlotsTest, TheHeaderOfASinglePlayerGameNamesOneHumanAndRevealsOnlyToIt)
{
    StartNewGame();
    PlayerOf(TwoCities)->RevealCitiesTo(PlayerOf(HumanNation));
    PlayerOf(OneCity)->RevealArmiesTo(PlayerOf(HumanNation));
    PlayerOf(OneCity)->RevealArmiesTo(PlayerOf(TwoCities)); // not a human: not saved
    ASSERT_TRUE(Save(0));
    GameSaveParams header(GameSaveParams::Reading);
    const std::vector<u8> image = SlotBytes(0);
    ASSERT_TRUE(header.DeserializeFrom(std::span<const u8>(image).subspan(60, 40)));
    EXPECT_EQ(header.armyCount, 5);
    EXPECT_EQ(header.firstHuman, 2);
    EXPECT_EQ(header.lastHuman, 2);
    EXPECT_TRUE(header.firstHumanMoves);
    ASSERT_EQ(header.players.size(), 3u);
    EXPECT_EQ(header.players[0], (GameSaveParams::PlayerEntry{PlayerOf(TwoCities)->Treasury(), 1, 0}));
    EXPECT_EQ(header.players[1], (GameSaveParams::PlayerEntry{PlayerOf(OneCity)->Treasury(), 0, 1}));
    EXPECT_NE(header.players[1].treasury, 0);
    EXPECT_EQ(header.players[2], (GameSaveParams::PlayerEntry{0, 0, 0}));
}

TEST_F(SaveSlotsTest, AGameJustContinuedSavesTheSameBytes)
{
    for (bool hotSeat : {false, true}) {
        StartNewGame(hotSeat);
        // A game under way: cities changed hands, built and recruit, armies were spied.
        Cities().TransferCity(HumanNation, CityNamed("Bel"), true, false, false);
        CityNamed("Kesh")->AddSpiedBy(PlayerOf(HumanNation));
        ArmiesManager::Instance()->AllArmies()[3]->AddKnownBy(PlayerOf(HumanNation));
        Cities().AddGold(TwoCities, 100, false);
        CityNamed("Ashur")->OrderConstructionForComputer(BuildingTypes::Well);
        maptest::PlayWithoutOrders(*screen, 40);
        // Saved as a player saves: in a human turn, with nothing under way.
        for (u32 frame = 0; frame < 10000 && (screen->HasQueuedActions() ||
                                              !PlayersManager::Instance()->IsHumanIndex(screen->CurrentPlayer()->Index()));
             ++frame)
            screen->Update();
        ASSERT_TRUE(Save(1)) << Saves()->LastError();
        const std::vector<u8> saved = SlotBytes(1);
        ASSERT_TRUE(Continue(1)) << screen->Error();
        ASSERT_TRUE(Save(2));
        EXPECT_EQ(DescribeDifference(saved, SlotBytes(2)), "") << (hotSeat ? "hot seat" : "single player");
        EXPECT_EQ(PlayersManager::Instance()->HumanPlayers().size(), hotSeat ? 2u : 1u);
    }
}

TEST_F(SaveSlotsTest, ANationWhoseVaultsWereBuiltInPlayKeepsItsTreasuryThroughALoad)
{
    StartNewGame();
    // Nation 5 raises a level-2 Vault in each of its two cities: a cap of 2,000.
    for (const std::string name : {"Ashur", "Bel"}) {
        City* city = CityNamed(name);
        // The computer's start buildings may hold a Vault already, or the slot a test would pick.
        if (!city->FindBuilding(BuildingTypes::Vault)) {
            const u8 slot = city->RandomFreeSlot();
            ASSERT_NE(slot, City::NoSlot) << name;
            city->SetBuilding(BuildingTypes::Vault, slot);
        }
        const u8 slot = city->FindBuilding(BuildingTypes::Vault)->Slot();
        while (city->FindBuilding(BuildingTypes::Vault)->Level() < 2)
            city->UpgradeBuilding(slot);
    }
    ASSERT_EQ(Cities().TreasuryCapOf(TwoCities), 2000);
    Cities().AddGold(TwoCities, 2000, false);
    ASSERT_EQ(Cities().Treasury(TwoCities), 2000);
    ASSERT_TRUE(Save(0));
    ASSERT_TRUE(Continue(0)) << screen->Error();
    EXPECT_EQ(Cities().Treasury(TwoCities), 2000);
    EXPECT_EQ(Cities().TreasuryCapOf(TwoCities), 2000);
}

TEST_F(SaveSlotsTest, ATreasuryAboveTheHeadersFifteenBitsIsSavedAsItsLargestValue)
{
    StartNewGame();
    Cities().AddGold(TwoCities, 32767, true);
    Cities().AddGold(TwoCities, 1000, true);
    ASSERT_TRUE(Save(0));
    ASSERT_TRUE(Continue(0));
    EXPECT_EQ(Cities().Treasury(TwoCities), 32767);
}

TEST_F(SaveSlotsTest, DeletingASlotEmptiesItsDescriptionAndLeavesItsFile)
{
    StartNewGame();
    ASSERT_TRUE(Save(2));
    const std::vector<u8> file = SlotBytes(2);
    EXPECT_EQ(SlotOnDisk(2).campaignId, 0u);
    EXPECT_TRUE(Saves()->DeleteSlot(2));
    EXPECT_EQ(SlotOnDisk(2).campaignId, GameModeSettings::NoCampaign);
    EXPECT_EQ(SlotBytes(2), file);
    const std::vector<u8> settings = *ReadFileBytes(folder_ / "settings.sav");
    EXPECT_TRUE(Saves()->DeleteSlot(6));
    EXPECT_EQ(*ReadFileBytes(folder_ / "settings.sav"), settings) << "slot 6 does nothing";
}

TEST_F(SaveSlotsTest, AMissingShortOrDamagedSlotIsRefusedNamingTheFileAndTheField)
{
    StartNewGame(true);
    ASSERT_TRUE(Save(0));
    const std::vector<u8> good = SlotBytes(0);
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> damage;
        const char* message;
    };
    constexpr std::size_t city0 = 100, army0 = 744, header = 60;
    // The computer players' start set-up draws its buildings: the first empty slot of city 0.
    const City* first = CitiesManager::Instance()->AllCities().front();
    u8 emptySlot = 0;
    while (first->BuildingAt(emptySlot) && first->BuildingAt(emptySlot)->Type() != BuildingTypes::EmptyBuildingSlot)
        ++emptySlot;
    const std::string emptySlotMessage = "task slot " + std::to_string(emptySlot);
    const std::vector<Case> cases = {
        {"short", [](auto& f) { f.pop_back(); }, "2885 bytes"},
        {"long", [](auto& f) { f.push_back(0); }, "2887 bytes"},
        {"empty", [](auto& f) { f.clear(); }, "0 bytes"},
        {"85 armies", [](auto& f) { SetBits(f, header, 0, 7, 85); }, "army count 85"},
        {"first human without a player", [](auto& f) { SetBits(f, header, 7, 4, 3); }, "first human 3"},
        {"last human without a player", [](auto& f) { SetBits(f, header, 11, 4, 9); }, "last human 9"},
        {"city owner", [](auto& f) { SetBits(f, city0, 0, 4, 5); }, "city 0: Ashur: owner 5"},
        {"spied by a third human", [](auto& f) { SetBits(f, city0 + 23, 33, 2, 2); }, "city 1: Kesh: spied-by 2"},
        {"building type", [](auto& f) { SetBits(f, city0, 37, 5, 24); }, "slot 0 building 24"},
        {"building level", [](auto& f) { SetBits(f, city0, 37 + 5, 2, 3); }, "slot 0 level 3"},
        {"task kind", [](auto& f) { SetBits(f, city0, 13, 3, 6); }, "task kind 6"},
        {"upgrade of an empty slot", [emptySlot](auto& f) { SetBits(f, city0, 13, 3, 1); SetBits(f, city0, 18, 3, emptySlot); }, emptySlotMessage.c_str()},
        {"task unit", [](auto& f) { SetBits(f, city0, 26, 5, 30); }, "task unit 30"},
        {"garrison unit", [](auto& f) { SetBits(f, city0, 93, 5, 28); }, "garrison unit 0 type 28"},
        {"army owner", [](auto& f) { SetBits(f, army0, 0, 4, 7); }, "army 0: owner 7"},
        {"army known by a third human", [](auto& f) { SetBits(f, army0 + 14, 18, 2, 2); }, "army 1: known-by 2"},
        {"army unit type", [](auto& f) { SetBits(f, army0, 22, 5, 31); }, "army 0: unit 0 type 31"},
        {"army off the map", [](auto& f) { SetBits(f, army0, 6, 6, 40); }, "army 0: hex (40, 1) is off the map"},
        {"army on the last hex of an odd row", [](auto& f) { SetBits(f, army0, 6, 6, 6); }, "hex (6, 1) is off the map"},
        {"two armies on one hex", [](auto& f) { SetBits(f, army0 + 14, 6, 12, (0 << 6) | 1); }, "army 1: hex (0, 1) holds another army"},
        {"relation not a number", [](auto& f) { SetBits(f, 2390, 0, 32, 0x7FC00000); }, "relation 0 is"},
        {"relation beyond 100", [](auto& f) { SetBits(f, 2390, 0, 32, 0x43480000); }, "relation 0 is 200"},
        {"reserved byte", [](auto& f) { f[59] = 1; }, "byte 59, which no record covers"},
        {"past the last army", [](auto& f) { f[744 + 14 * 5] = 4; }, "byte 814, which no record covers"},
        {"past the computer player", [](auto& f) { f[1920 + 31 + 1] = 1; }, "byte 1952, which no record covers"},
        {"manager's padding", [](auto& f) { f[2885] = 1; }, "padding byte 495"},
    };
    for (const Case& c : cases) {
        std::vector<u8> file = good;
        c.damage(file);
        testsupport::WriteFileBytes(SlotPath(0), file);
        EXPECT_FALSE(Continue(0)) << c.what;
        const std::string& error = screen->Error();
        EXPECT_NE(error.find("slot0.sav"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(ManagersEmpty()) << c.what << ": a refused slot leaves no campaign";
    }
    std::remove(SlotPath(0).c_str());
    EXPECT_FALSE(Continue(0));
    EXPECT_NE(screen->Error().find("slot0.sav: the saved game is missing"), std::string::npos) << screen->Error();
    testsupport::WriteFileBytes(SlotPath(0), good);
    EXPECT_TRUE(Continue(0)) << screen->Error();
}

// Each damaged file is first checked against a freshly built campaign, as the loader checks it;
// a file the check takes is then continued for real, and the game it gives can be saved.
TEST_F(SaveSlotsTest, AComputerRecordNamingAForeignCityOrAPlanOutsideTheTableIsRefusedWhole)
{
    StartNewGame(true);
    ASSERT_TRUE(Save(0));
    const std::vector<u8> good = SlotBytes(0);
    // Nation 5's record comes first: two countdowns of 4 bits, two turns of 9, then Ashur's entry.
    constexpr std::size_t computers = 1920, firstEntry = 2 * 4 + 2 * 9;
    const u8 kesh = CityNamed("Kesh")->Id();
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"a city of nation 10", [kesh](auto& f) { SetBits(f, computers, firstEntry, 5, kesh); }, "is not the player's"},
        {"group 0 has one choice", [](auto& f) { SetBits(f, computers, firstEntry + 5 + 2 + 5 + 64, 4, 2); }, "choice table"},
        {"unit type 31", [](auto& f) { SetBits(f, computers, firstEntry + 5 + 2, 5, 31); }, "unit type 31"},
    };
    for (const Case& c : cases) {
        std::vector<u8> file = good;
        c.damage(file);
        testsupport::WriteFileBytes(SlotPath(0), file);
        EXPECT_FALSE(Continue(0)) << c.what;
        EXPECT_NE(screen->Error().find("computer player 0"), std::string::npos) << c.what << ": " << screen->Error();
        EXPECT_NE(screen->Error().find(c.message), std::string::npos) << c.what << ": " << screen->Error();
        EXPECT_TRUE(ManagersEmpty()) << c.what << ": a refused slot leaves no campaign";
    }
}

TEST_F(SaveSlotsTest, EveryPrefixExtensionAndBitFlipIsRefusedOrLoaded)
{
    StartNewGame(true);
    ASSERT_TRUE(Save(0));
    const std::vector<u8> good = SlotBytes(0);
    const auto freshCampaign = [this] {
        Settings()->SetLoadingSavedGame(false);
        ASSERT_TRUE(Load());
    };
    freshCampaign();
    u32 loaded = 0;
    const auto tryFile = [&](const std::vector<u8>& file) {
        if (!SaveSlotImage(file).Check(*screen->GetHexMap()).empty())
            return;
        ++loaded;
        testsupport::WriteFileBytes(SlotPath(0), file);
        ASSERT_TRUE(Continue(0)) << screen->Error();
        std::vector<u8> image;
        std::string error;
        ASSERT_TRUE(SaveSlotImage::Build(screen->CurrentPlayer()->Index(), image, error)) << error;
        freshCampaign();
        ASSERT_EQ(SaveSlotImage(image).Check(*screen->GetHexMap()), "");
    };
    for (std::size_t size = 0; size < good.size(); ++size)
        tryFile(std::vector<u8>(good.begin(), good.begin() + static_cast<long>(size)));
    std::vector<u8> longer = good;
    longer.push_back(0);
    tryFile(longer);
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::vector<u8> flipped = good;
        flipped[bit / 8] ^= static_cast<u8>(0x80 >> (bit % 8));
        tryFile(flipped);
    }
    EXPECT_GT(loaded, 0u);
}

TEST_F(SaveSlotsTest, AFullDiskFailsTheSaveAndTheOldSaveStillLoads)
{
    StartNewGame();
    ASSERT_TRUE(Save(0));
    const std::vector<u8> old = SlotBytes(0);
    const std::vector<u8> oldSettings = *ReadFileBytes(folder_ / "settings.sav");
    Settings()->SetCampaignId(3);
    const GameModeSettings::SlotDescription before = Settings()->Slot(0);
    CityNamed("Ashur")->SetPopulation(44);
    {
        testsupport::ScopedFileSizeLimit full(1000);
        EXPECT_FALSE(screen->SaveGame());
    }
    EXPECT_NE(screen->SaveFailure().find("slot0.sav"), std::string::npos) << screen->SaveFailure();
    EXPECT_EQ(Settings()->Slot(0), before) << "the description is back to what it was";
    EXPECT_EQ(SlotBytes(0), old);
    EXPECT_EQ(*ReadFileBytes(folder_ / "settings.sav"), oldSettings);
    EXPECT_EQ(testsupport::FolderEntries(folder_.Path()), (std::vector<std::string>{"settings.sav", "slot0.sav"}))
        << "no temporary file left";
    Settings()->SetCampaignId(0);
    ASSERT_TRUE(Continue(0)) << screen->Error();
    EXPECT_NE(CityNamed("Ashur")->Population(), 44);
}

TEST_F(SaveSlotsTest, AReadOnlyOrMissingSaveFolderFailsTheSaveAndKeepsTheOldOne)
{
    StartNewGame();
    ASSERT_TRUE(Save(0));
    const std::vector<u8> old = SlotBytes(0);
    CityNamed("Ashur")->SetPopulation(44);
    if (geteuid() != 0) {
        chmod(folder_.Path().c_str(), 0555);
        EXPECT_FALSE(Save(0));
        chmod(folder_.Path().c_str(), 0755);
        EXPECT_EQ(SlotBytes(0), old);
        ASSERT_TRUE(Continue(0)) << screen->Error();
        EXPECT_NE(CityNamed("Ashur")->Population(), 44);
    }
    // (A process of the superuser writes into a read-only folder; a folder that is a file fails
    // for everyone.)
    testsupport::WriteFileBytes(folder_ / "plain-file", {1});
    Saves()->SetSaveFolder(folder_ / "plain-file/");
    EXPECT_FALSE(Save(0));
    EXPECT_NE(Saves()->LastError().find("plain-file/slot0.sav"), std::string::npos) << Saves()->LastError();
    EXPECT_EQ(SlotBytes(0), old);
}

TEST_F(SaveSlotsTest, TheAutosaveBeforeAHumanTurnEndsWritesTheCurrentSlot)
{
    StartNewGame();
    Settings()->SetCurrentSlot(4);
    Settings()->SetAutosave(true);
    screen->RequestEndTurn();
    screen->Update();
    EXPECT_EQ(screen->AutoSaves(), 1u);
    EXPECT_EQ(SlotBytes(4).size(), 2886u);
    EXPECT_EQ(SlotOnDisk(4).campaignId, 0u);
    // Without a chosen slot nothing is written and the screen knows why.
    Settings()->SetCurrentSlot(GameModeSettings::NoSlot);
    EXPECT_FALSE(screen->SaveGame());
    EXPECT_NE(screen->SaveFailure().find("no save slot"), std::string::npos);
}

// A child process saves the game in a loop, each save differing from the last, and is killed at a
// random moment; the slot file is always one whole save, settings.sav always describes it, and the
// slot loads.
TEST_F(SaveSlotsTest, ASaveKilledAtAnyMomentLeavesTheSlotWholeAndLoadable)
{
    StartNewGame();
    const auto saveWithPopulation = [this](u8 population) {
        CityNamed("Ashur")->SetPopulation(population);
        return Save(0);
    };
    ASSERT_TRUE(saveWithPopulation(31));
    const std::vector<u8> odd = SlotBytes(0);
    ASSERT_TRUE(saveWithPopulation(30));
    const std::vector<u8> even = SlotBytes(0);
    ASSERT_NE(odd, even);
    std::mt19937 random(5);
    for (int round = 0; round < 50; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (u32 i = 0;; ++i)
                saveWithPopulation(static_cast<u8>(30 + i % 2));
        }
        usleep(random() % 4000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::vector<u8> file = SlotBytes(0);
        ASSERT_TRUE(file == odd || file == even) << "round " << round << ": " << DescribeDifference(file, even);
        ASSERT_EQ(SlotOnDisk(0).campaignId, 0u) << "round " << round;
        ASSERT_TRUE(Continue(0)) << "round " << round << ": " << screen->Error();
    }
    // What the killed saves left behind goes at the next start.
    testsupport::WriteFileBytes(folder_ / "notes.txt", {1});
    Saves()->RemoveInterruptedSaves();
    EXPECT_EQ(testsupport::FolderEntries(folder_.Path()),
              (std::vector<std::string>{"notes.txt", "settings.sav", "slot0.sav"}));
}

} // namespace
