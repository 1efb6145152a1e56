// The six save slots: the layout of a slot file, saving and continuing a game byte for byte, the
// gold a load keeps, deleting slots, every refusal of a missing, short or damaged slot, and that
// neither a full disk, a read-only folder nor a process killed mid-save loses the previous save.
#include "SaveFixtures.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SettingsFile.h"
#include "campaign/SlotStamp.h"
#include "screens/CampaignAction.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include "files/Checksum.h"
#include "files/SafeFileWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sys/mman.h>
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
    // The description the slot file carries (an empty one when the file is not whole).
    GameModeSettings::SlotDescription StampOnDisk(u8 slot) const
    {
        const std::vector<u8> file = SlotBytes(slot);
        return file.size() == L::Size ? SlotStamp::Read(file).slot : GameModeSettings::SlotDescription{};
    }
    std::vector<u8> SettingsBytes() const { return ReadFileBytes(folder_ / "settings.sav").value_or(std::vector<u8>{}); }

    // Two values a save carries in its two halves: the year counter lives in the slot's
    // description, nation 5's treasury in the slot's records.
    struct Turn {
        u16 elapsed = 0;
        u16 treasury = 0;
        bool operator==(const Turn&) const = default;
    };
    bool SaveTurn(Turn turn)
    {
        Settings()->SetElapsedTurns(turn.elapsed);
        PlayerOf(TwoCities)->SetTreasury(turn.treasury);
        return Save(0);
    }
    static Turn ContinuedTurn() { return {Settings()->ElapsedTurns(), PlayerOf(TwoCities)->Treasury()}; }
    // What the game does at its next start: a new save-game manager and an empty list of slots,
    // the leftovers of interrupted saves removed, settings.sav read and the list mended.
    void Restart()
    {
        SaveGameManager::DeleteInstance();
        for (u8 slot = 0; slot < GameModeSettings::SlotCount; ++slot)
            Settings()->SetSlot(slot, {});
        Saves()->SetSaveFolder(folder_.Path() + "/");
        Saves()->RemoveInterruptedSaves();
        Saves()->ReadSettingsFile();
    }
    // Continues the slot as the slot page does, with the campaign and options it lists.
    bool ContinueListed(u8 slot)
    {
        Settings()->LoadSlotOptions(slot, true);
        Settings()->SetCampaignId(Settings()->SlotCampaignId(slot));
        return Continue(slot);
    }

    // Slot 0 holding the file is continued (as the slot page does, when listed) and refused with a
    // message naming the file and saying message; the refusal leaves no campaign.
    void ExpectRefused(const std::vector<u8>& file, bool listed, const std::string& what, const std::string& message)
    {
        testsupport::WriteFileBytes(SlotPath(0), file);
        EXPECT_FALSE(listed ? ContinueListed(0) : Continue(0)) << what;
        const std::string& error = screen->Error();
        EXPECT_NE(error.find("slot0.sav"), std::string::npos) << what << ": " << error;
        EXPECT_NE(error.find(message), std::string::npos) << what << ": " << error;
        EXPECT_TRUE(ManagersEmpty()) << what << ": a refused slot leaves no campaign";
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
    // Bytes 0 to 59: the game's description as settings.sav lists it, with its check value.
    const SlotStamp::Reading stamp = SlotStamp::Read(image);
    ASSERT_EQ(stamp.kind, SlotStamp::Reading::Sound) << stamp.problem;
    EXPECT_EQ(stamp.slot, Settings()->Slot(0));
    EXPECT_EQ(stamp.slot.saveSerial, 1);
    std::fill(covered.begin(), covered.begin() + 60, true);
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
        EXPECT_EQ(DescribeSaveDifference(saved, SlotBytes(2)), "") << (hotSeat ? "hot seat" : "single player");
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
    // An impassable hex and a blocked one, where no army of the map stands.
    CampaignMapImage map = SaveMap();
    map.At(6, 2).terrain = MapHexRecord::ImpassableTerrain;
    map.At(0, 3).blocked = true;
    Install(map, 3, 0);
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
        {"much longer", [](auto& f) { f.resize(f.size() + 1000); }, "has 3886 bytes"},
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
        {"army in a foreign city", [](auto& f) { SetBits(f, army0, 6, 12, (1 << 6) | 0); }, "army 0: hex (1, 0) is a city's"},
        {"army on impassable ground", [](auto& f) { SetBits(f, army0, 6, 12, (6 << 6) | 2); }, "army 0: hex (6, 2) is impassable"},
        {"army on a blocked hex", [](auto& f) { SetBits(f, army0, 6, 12, (0 << 6) | 3); }, "army 0: hex (0, 3) is blocked"},
        {"relation not a number", [](auto& f) { SetBits(f, 2390, 0, 32, 0x7FC00000); }, "relation 0 is"},
        {"relation beyond 100", [](auto& f) { SetBits(f, 2390, 0, 32, 0x43480000); }, "relation 0 is 200"},
        {"the check value", [](auto& f) { f[59] ^= 1; }, "check value does not match"},
        {"a treasury the records' checks take", [](auto& f) { SetBits(f, header, 16, 15, 1234); }, "check value does not match"},
        {"not the game's description", [](auto& f) { f[0] ^= 0x80; }, "neither 0 nor the game's description"},
        {"stamp's padding", [](auto& f) { f[40] = 1; SlotStamp::Seal(f); }, "is not one the game writes"},
        {"a game of another campaign",
         [](auto& f) {
             GameModeSettings::SlotDescription other = GameModeSettings::Instance()->Slot(0);
             other.campaignId = 3;
             SlotStamp::Write(f, other);
         },
         "holds a game of campaign 3"},
        {"past the last army", [](auto& f) { f[744 + 14 * 5] = 4; }, "byte 814, which no record covers"},
        {"past the computer player", [](auto& f) { f[1920 + 31 + 1] = 1; }, "byte 1952, which no record covers"},
        {"manager's padding", [](auto& f) { f[2885] = 1; }, "padding byte 495"},
    };
    for (const Case& c : cases) {
        std::vector<u8> file = good;
        c.damage(file);
        ExpectRefused(file, false, c.what, c.message);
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
        // A bit changed on the disk never passes the file's check value.
        ASSERT_FALSE(SaveSlotImage(flipped).Check(*screen->GetHexMap()).empty()) << "bit " << bit;
        // The records' own checks, on the same change as the game would have written it.
        if (bit >= SlotStamp::Size * 8) {
            SlotStamp::Seal(flipped);
            tryFile(flipped);
        }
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

// A child process saves a later turn of the game and is stopped dead at a chosen moment of that
// save; at the next start the slot is listed as its file holds it and continues one whole game:
// the earlier one when the new slot file was not in place yet, the new one from then on, its year
// and its treasury always of the same save.
TEST_F(SaveSlotsTest, ASaveKilledDuringOrBetweenItsTwoWritesContinuesOneWholeGame)
{
    StartNewGame();
    const Turn earlier{5, 400}, later{9, 900};
    struct Case {
        const char* what;
        const char* cutFile; // the write the kill falls in (none: after the save)
        bool partWritten;    // some of its bytes are in a temporary file
        bool laterGame;      // the game the next start continues
    };
    const Case cases[] = {
        {"while the slot file is written", "slot0.sav", true, false},
        {"between the two writes", "settings.sav", false, true},
        {"while settings.sav is written", "settings.sav", true, true},
        {"after both", nullptr, false, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveTurn(earlier)) << Saves()->LastError();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Saves()->SetFileWriter([&c](const std::string& path, std::span<const u8> data, std::string* error) {
                if (c.cutFile && path.ends_with(c.cutFile)) {
                    if (c.partWritten)
                        testsupport::WriteFileBytes(path + ".tmp-cut", std::vector<u8>(data.begin(), data.begin() + 10));
                    raise(SIGKILL);
                }
                return Ostrel::WriteWholeFileSafely(path, data, error);
            });
            SaveTurn(later);
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
        Restart();
        EXPECT_EQ(SlotOnDisk(0), StampOnDisk(0)) << c.what << ": settings.sav lists the game of the slot file";
        ASSERT_TRUE(ContinueListed(0)) << c.what << ": " << screen->Error();
        EXPECT_EQ(ContinuedTurn(), c.laterGame ? later : earlier) << c.what;
        EXPECT_EQ(testsupport::FolderEntries(folder_.Path()), (std::vector<std::string>{"settings.sav", "slot0.sav"}))
            << c.what << ": no temporary file left";
    }
}

// The same, killed at random moments of saves in a loop, both files changing at every save. The
// suite runs a few rounds; VELTRUM_SAVE_KILL_ROUNDS=300 gives the full measure.
TEST_F(SaveSlotsTest, ASaveKilledAtAnyMomentLeavesTheSlotWholeAndLoadable)
{
    StartNewGame();
    ASSERT_TRUE(SaveTurn({0, 1000}));
    const char* requested = std::getenv("VELTRUM_SAVE_KILL_ROUNDS");
    const int rounds = requested ? std::atoi(requested) : 40;
    // The kills fall anywhere in the child's first two saves: how long one save takes here.
    const auto start = std::chrono::steady_clock::now();
    for (u16 i = 1; i <= 4; ++i)
        ASSERT_TRUE(SaveTurn({i, static_cast<u16>(1000 + i)}));
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - start) / 4);
    const u32 window = static_cast<u32>(std::max<long long>(2 * oneSave.count(), 1));
    std::mt19937 random(5);
    // Where the child was when it was killed: inside a save, inside the writing of one of its files.
    struct Moment {
        std::atomic<u32> inSave{0};
        std::atomic<u32> inWrite{0};
    };
    void* shared = mmap(nullptr, sizeof(Moment), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Moment* moment = new (shared) Moment;
    u32 saved = 0, cutBetween = 0, mixed = 0, insideSave = 0, insideWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::vector<u8> before = SlotBytes(0);
        const u32 first = static_cast<u32>(random() % 512);
        moment->inSave = 0;
        moment->inWrite = 0;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save i: year counter i and treasury 1000 + i, so that a year of one save beside the
            // treasury of another shows. The parent's clock starts when the saving starts.
            close(ready[0]);
            Saves()->SetFileWriter([moment](const std::string& path, std::span<const u8> data, std::string* error) {
                moment->inWrite = 1;
                const bool written = Ostrel::WriteWholeFileSafely(path, data, error);
                moment->inWrite = 0;
                return written;
            });
            const u8 go = 1;
            (void)!write(ready[1], &go, 1);
            for (u32 i = first;; i = (i + 1) % 512) {
                moment->inSave = 1;
                SaveTurn({static_cast<u16>(i), static_cast<u16>(1000 + i)});
                moment->inSave = 0;
            }
        }
        close(ready[1]);
        u8 go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        usleep(random() % window);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        insideSave += moment->inSave;
        insideWrite += moment->inWrite;
        const std::vector<u8> file = SlotBytes(0);
        ASSERT_EQ(file.size(), L::Size) << "round " << round;
        if (file != before)
            ++saved;
        if (SlotOnDisk(0) != StampOnDisk(0))
            ++cutBetween;
        Restart();
        ASSERT_EQ(SlotOnDisk(0), StampOnDisk(0)) << "round " << round;
        ASSERT_TRUE(ContinueListed(0)) << "round " << round << ": " << screen->Error();
        const Turn turn = ContinuedTurn();
        if (turn.treasury != 1000 + turn.elapsed)
            ++mixed;
    }
    munmap(shared, sizeof(Moment));
    EXPECT_EQ(mixed, 0u);
    std::printf("%d kills, %u inside a save, %u inside the writing of a file, %u after a new slot file: %u cut "
                "between the slot file and settings.sav (finished at the next start), %u games continued with "
                "parts of two saves\n",
                rounds, insideSave, insideWrite, saved, cutBetween, mixed);
    // The kills must fall where a save can be cut: a run whose kills all missed the saves would
    // prove nothing. The child does nothing but save, so nearly every kill falls inside one; about
    // one in five falls inside the writing of a file (most of a save is the building of its image),
    // but on a fast, quiet machine a run may have none there, so that figure is only printed.
    EXPECT_GE(insideSave, static_cast<u32>(rounds) / 2);
    // What the killed saves left behind goes at the next start.
    testsupport::WriteFileBytes(folder_ / "notes.txt", {1});
    Saves()->RemoveInterruptedSaves();
    EXPECT_EQ(testsupport::FolderEntries(folder_.Path()),
              (std::vector<std::string>{"notes.txt", "settings.sav", "slot0.sav"}));
}

// settings.sav fails after the slot file is in place: the game is saved (the slot file holds it
// whole with its description), the save says the list could not be written, and the next start
// lists and continues the new game.
TEST_F(SaveSlotsTest, ASaveWhoseSettingsFileFailsIsKeptAndListedAgainAtTheNextStart)
{
    StartNewGame();
    ASSERT_TRUE(SaveTurn({5, 400}));
    const std::vector<u8> oldList = SettingsBytes();
    Saves()->SetFileWriter([](const std::string& path, std::span<const u8> data, std::string* error) {
        if (path.ends_with("settings.sav")) {
            *error = "no space left on the device";
            return false;
        }
        return Ostrel::WriteWholeFileSafely(path, data, error);
    });
    EXPECT_TRUE(SaveTurn({9, 900}));
    EXPECT_TRUE(Saves()->ListNotUpdated());
    EXPECT_NE(Saves()->LastError().find("saved into slot0.sav, but settings.sav not written: no space left"),
              std::string::npos)
        << Saves()->LastError();
    EXPECT_EQ(SettingsBytes(), oldList) << "settings.sav is the old list";
    EXPECT_EQ(StampOnDisk(0).options.elapsedTurns, 9) << "slot0.sav is the new game";
    EXPECT_EQ(Settings()->Slot(0), StampOnDisk(0)) << "the list in memory names it";

    Restart();
    EXPECT_EQ(SlotOnDisk(0), StampOnDisk(0)) << "the next start lists the new game in settings.sav";
    ASSERT_TRUE(ContinueListed(0)) << screen->Error();
    EXPECT_EQ(ContinuedTurn(), (Turn{9, 900}));
    EXPECT_FALSE(Saves()->ListNotUpdated());
}

// The list in settings.sav against the slot files at the next start.
TEST_F(SaveSlotsTest, TheNextStartListsTheSlotFilesSettingsSavMissedAndKeepsWhatThePlayerEmptied)
{
    StartNewGame();
    ASSERT_TRUE(SaveTurn({3, 300}));
    ASSERT_TRUE(Save(1));
    ASSERT_TRUE(Saves()->DeleteSlot(1));
    const std::vector<u8> listed = SettingsBytes();
    // Slot 2: a new game's first save cut off before settings.sav listed it.
    ASSERT_TRUE(Save(2));
    testsupport::WriteFileBytes(folder_ / "settings.sav", listed);
    Restart();
    EXPECT_EQ(Settings()->SlotCampaignId(1), GameModeSettings::NoCampaign) << "slot 1 was emptied by the player";
    EXPECT_EQ(Settings()->Slot(2), StampOnDisk(2)) << "slot 2's save is listed";
    EXPECT_EQ(SlotOnDisk(2), StampOnDisk(2)) << "and settings.sav finished";
    EXPECT_EQ(SlotOnDisk(1).campaignId, GameModeSettings::NoCampaign);

    // A slot file damaged on the disk is not listed from; the list keeps it as it was, and
    // continuing it is refused naming the file.
    std::vector<u8> damaged = SlotBytes(0);
    damaged[1000] ^= 4;
    testsupport::WriteFileBytes(SlotPath(0), damaged);
    const std::vector<u8> before = SettingsBytes();
    Restart();
    EXPECT_EQ(Settings()->Slot(0), SlotOnDisk(0));
    EXPECT_EQ(Settings()->SlotCampaignId(0), 0u);
    EXPECT_EQ(SettingsBytes(), before) << "nothing to finish: settings.sav is not written";
    EXPECT_FALSE(ContinueListed(0));
    EXPECT_NE(screen->Error().find("slot0.sav"), std::string::npos) << screen->Error();
}

// An unreadable settings.sav is kept aside and the slots are listed from their files; the games
// continue with the options they were saved with, and nothing is written until the player
// changes something.
TEST_F(SaveSlotsTest, AnUnreadableSettingsFileIsKeptAsideAndTheSlotsAreListedFromTheirFiles)
{
    StartNewGame();
    ASSERT_TRUE(SaveTurn({7, 700}));
    std::vector<u8> damaged = SettingsBytes();
    damaged[20] ^= 0x10;
    testsupport::WriteFileBytes(folder_ / "settings.sav", damaged);
    Restart();
    EXPECT_EQ(Saves()->TakeSettingsKeptAs(), "settings.sav.damaged");
    EXPECT_EQ(Saves()->TakeSettingsKeptAs(), "") << "told once";
    EXPECT_EQ(ReadFileBytes(folder_ / "settings.sav.damaged"), damaged);
    EXPECT_EQ(SettingsBytes(), std::vector<u8>{}) << "an empty settings.sav in its place";
    EXPECT_EQ(Settings()->Slot(0), StampOnDisk(0));
    ASSERT_TRUE(ContinueListed(0)) << screen->Error();
    EXPECT_EQ(ContinuedTurn(), (Turn{7, 700}));
    // A second damaged file does not take the first one's place.
    testsupport::WriteFileBytes(folder_ / "settings.sav", {1, 2, 3});
    Restart();
    EXPECT_EQ(Saves()->TakeSettingsKeptAs(), "settings.sav.damaged-2");
    EXPECT_EQ(ReadFileBytes(folder_ / "settings.sav.damaged"), damaged);
}

// A slot file zeroed on the disk, or one whose description was zeroed, must not be continued as a
// game (and then saved over the good list as a whole, stamped slot). bytes 0 to 59 at 0 are taken
// only where they can be a slot file of an older game: settings.sav counts no save into the slot.
TEST_F(SaveSlotsTest, AZeroedSlotOrOneThatHoldsNoGameIsRefusedNamingTheFile)
{
    StartNewGame();
    ASSERT_TRUE(SaveTurn({4, 500}));
    const std::vector<u8> good = SlotBytes(0);
    constexpr std::size_t header = 60, army0 = 744;
    const auto unstamp = [](std::vector<u8>& f) { std::fill(f.begin(), f.begin() + SlotStamp::Size, 0); };
    // Every army of the human (player index 2, who holds no city) goes to player 0.
    const auto humanLosesAll = [](std::vector<u8>& f) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(f[header] >> 1); ++i)
            if (f[army0 + 14 * i] >> 4 == 2)
                SetBits(f, army0 + 14 * i, 0, 4, 0);
    };
    const auto zero = [](std::vector<u8>& f) { std::fill(f.begin(), f.end(), 0); };
    struct Case {
        const char* what;
        u8 countedSaves; // settings.sav's count of saves into the slot
        std::function<void(std::vector<u8>&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"2,886 zero bytes", 1, zero, "bytes 60 to 2885 are all 0: the file holds no game"},
        {"2,886 zero bytes where no save was counted", 0, zero, "bytes 60 to 2885 are all 0"},
        {"the description zeroed", 1, unstamp, "bytes 0 to 59 are 0, but settings.sav counts 1 saves"},
        {"the description zeroed and a treasury changed", 7,
         [&](auto& f) {
             unstamp(f);
             SetBits(f, header, 16, 15, 1234);
         },
         "bytes 0 to 59 are 0, but settings.sav counts 7 saves"},
        {"no human holds a city or an army", 1,
         [&](auto& f) {
             humanLosesAll(f);
             SlotStamp::Seal(f);
         },
         "save header: no human player (first human 2) holds a city or an army"},
        {"the same in a file of an older game", 0,
         [&](auto& f) {
             unstamp(f);
             humanLosesAll(f);
         },
         "save header: no human player (first human 2) holds a city or an army"},
    };
    const GameModeSettings::SlotDescription listed = Settings()->Slot(0);
    for (const Case& c : cases) {
        GameModeSettings::SlotDescription counted = listed;
        counted.saveSerial = c.countedSaves;
        Settings()->SetSlot(0, counted);
        std::vector<u8> file = good;
        c.damage(file);
        ExpectRefused(file, true, c.what, std::string("refused: ") + c.message);
    }
    Settings()->SetSlot(0, listed);
    testsupport::WriteFileBytes(SlotPath(0), good);
    ASSERT_TRUE(ContinueListed(0)) << screen->Error();
    EXPECT_EQ(ContinuedTurn(), (Turn{4, 500}));
}

// A slot file of an older game (bytes 0 to 59 at 0, no save counted into its slot) is continued
// with the options settings.sav lists, and its next save describes it. The description's bytes
// are pinned by a stamp made here bit by bit.
TEST_F(SaveSlotsTest, ASlotFileOfAnOlderGameContinuesAndTheDescriptionHasItsExactBytes)
{
    StartNewGame();
    ASSERT_TRUE(SaveTurn({7, 700}));
    std::vector<u8> older = SlotBytes(0);
    std::fill(older.begin(), older.begin() + SlotStamp::Size, 0);
    testsupport::WriteFileBytes(SlotPath(0), older);
    GameModeSettings::SlotDescription listed = Settings()->Slot(0);
    listed.saveSerial = 0;
    Settings()->SetSlot(0, listed);
    ASSERT_TRUE(Saves()->WriteSettingsFile());
    Restart();
    EXPECT_EQ(Settings()->Slot(0), listed) << "listed as settings.sav lists it";
    ASSERT_TRUE(ContinueListed(0)) << screen->Error();
    EXPECT_EQ(ContinuedTurn(), (Turn{7, 700}));
    ASSERT_TRUE(Save(0)) << Saves()->LastError();
    EXPECT_EQ(SlotStamp::Read(SlotBytes(0)).kind, SlotStamp::Reading::Sound);
    EXPECT_EQ(StampOnDisk(0).saveSerial, 1);
    EXPECT_EQ(SlotOnDisk(0).saveSerial, 1);

    // 18 bits of magic 0x2A6F1, the save count (8 bits), campaign id (5), game mode (2), the four
    // option flags (city management, human alliance, reserved, special rules), actions per turn
    // and left (3 each), turn time limit (8), battle time limit (7), turn time left (8), elapsed
    // turns (9), endless play (1), the two nation choices (3 each), difficulty (2); 0 up to byte
    // 56; then the CRC-32 of bytes 0 to 55 and 60 to the end, most significant byte first.
    GameModeSettings::SlotDescription described;
    described.saveSerial = 0xA5;
    described.campaignId = 21;
    described.gameMode = 3;
    described.options = {true, false, true, 5, 2, 200, 90, 17, 301, true, false};
    described.firstNationChoice = 6;
    described.secondNationChoice = 3;
    described.difficulty = 2;
    std::vector<u8> made = older;
    const u8 stamp[] = {0xA9, 0xBC, 0x69, 0x6B, 0xD5, 0x59, 0x16, 0x84, 0x65, 0xBC, 0xE0};
    std::copy(std::begin(stamp), std::end(stamp), made.begin());
    const std::span<const u8> all(made);
    const u32 crc = Ostrel::Crc32(all.subspan(SlotStamp::Size), Ostrel::Crc32(all.first(56)));
    for (std::size_t i = 0; i < 4; ++i)
        made[56 + i] = static_cast<u8>(crc >> (24 - 8 * i));
    const SlotStamp::Reading read = SlotStamp::Read(made);
    ASSERT_EQ(read.kind, SlotStamp::Reading::Sound) << read.problem;
    EXPECT_EQ(read.slot, described);
    std::vector<u8> written = older;
    SlotStamp::Write(written, described);
    EXPECT_EQ(written, made);
}

} // namespace
