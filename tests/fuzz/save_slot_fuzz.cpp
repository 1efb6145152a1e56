// A save slot file continued as the game continues one: a small campaign is built from its map,
// then the slot file in the save folder is read, checked and applied. A continued game must save
// again; every refusal must say why. The campaign has two computer nations, so the slot carries
// their player records (turn state, grudges, offers, city records), which are checked whole before
// anything is applied.
//
// An input starting with 'D' is a change to a slot the game saved itself: the rest of the input
// is XORed onto that slot (and extends it), and a slot of the right size gets its check value
// again, so the fuzzer starts from a whole, valid slot and reaches the records' checks behind the
// check value. Any other input is the slot file as it stands.
#include "FuzzSupport.h"
#include "RulesHarness.h"
#include "campaign/CampaignMapWriter.h"
#include "campaign/DistFileReader.h"
#include "campaign/GameModeSettings.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SlotStamp.h"
#include "core/GameRandom.h"
#include "screens/CampaignMapScreen.h"

#include <cstdlib>

namespace {

constexpr NationId Human = 12;
std::vector<u8> validSlot;

void PutCity(CampaignMapImage& image, HexCoord hex, NationId owner, const char* name)
{
    MapHexRecord& record = image.At(hex.column, hex.row);
    record.hasCity = true;
    record.city.owner = owner;
    record.city.name = name;
    record.city.gold = 90;
    record.city.buildings = {{BuildingTypes::TownHall, 1}, {BuildingTypes::Barracks, 0}};
    record.city.territory = {{hex.column, hex.row, TerritoryHex}};
}

void PutArmy(CampaignMapImage& image, HexCoord hex, NationId owner)
{
    MapHexRecord& record = image.At(hex.column, hex.row);
    record.hasArmy = true;
    record.army.owner = owner;
    record.army.name = "Army";
    record.army.units = {{3, 0, 0}, {3, 0, 4}};
}

// Three cities of two computer nations, armies of all three nations.
testsupport::MemoryFilesystem& Files()
{
    static testsupport::MemoryFilesystem files;
    return files;
}

void InstallCampaign()
{
    CampaignMapImage image = EmptyCampaignMap(6, 4);
    image.startYear = 1;
    image.endYear = 100;
    PutCity(image, {1, 0}, 5, "Ashur");
    PutCity(image, {4, 0}, 5, "Bel");
    PutCity(image, {2, 2}, 10, "Kesh");
    PutArmy(image, {0, 1}, Human);
    PutArmy(image, {3, 1}, Human);
    PutArmy(image, {4, 2}, 5);
    PutArmy(image, {1, 3}, 10);
    std::vector<u8> distances(DistFileReader::ExpectedSize(image.width, image.height, 3, 0), 2);
    distances[0] = distances[1] = 0;
    Files().AddFile("test.sch", fuzzing::SmallRulesSchema());
    Files().AddFile("schema.cfg", std::string(fuzzing::SmallCostsFile));
    Files().AddFile("Fuzz.cmap", WriteCampaignMap(image));
    Files().AddFile("Fuzz.dist", distances);
}

std::vector<u8> SlotFile(const uint8_t* data, size_t size)
{
    if (size == 0 || data[0] != 'D')
        return fuzzing::Bytes(data, size);
    std::vector<u8> file = validSlot;
    for (size_t i = 1; i < size; ++i) {
        if (i - 1 < file.size())
            file[i - 1] ^= data[i];
        else
            file.push_back(data[i]);
    }
    if (file.size() == SaveSlotLayout::Size)
        SlotStamp::Seal(file);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InstallCampaign();
    // The game seeds its generator at start-up; the computers' start set-up draws from it.
    GameRandom::Seed(1);
    std::string error;
    if (!LoadRulesSchema(Files(), error))
        std::abort();
    GameModeSettings::Instance()->SetCampaignId(0);
    SaveGameManager::Instance()->SetSaveFolder(fuzzing::ScratchFolder());
    CampaignMapScreen screen("Fuzz");
    if (!screen.LoadCampaign(Files()))
        std::abort();
    screen.SetHumanPlayers(PlayersManager::Instance()->PlayerByNation(Human), nullptr, false, true);
    CitiesManager::Instance()->AllCities()[1]->AddSpiedBy(PlayersManager::Instance()->PlayerByNation(Human));
    if (!SaveSlotImage::Build(screen.CurrentPlayer()->Index(), validSlot, error))
        std::abort();
    // Stamped as the game saves it: the campaign and mode the loader is asked for.
    GameModeSettings::SlotDescription description;
    description.campaignId = 0;
    description.gameMode = GameModeSettings::Instance()->GameMode();
    description.saveSerial = 1;
    SlotStamp::Write(validSlot, description);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<u8> file = SlotFile(data, size);
    fuzzing::WriteScratchFile(SaveGameManager::SlotFileName(0), file.data(), file.size());
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetLoadingSavedGame(true);
    settings->SetCurrentSlot(0);
    CampaignMapScreen screen("Fuzz");
    if (screen.LoadCampaign(Files())) {
        // What was continued saves again as a slot the game takes.
        std::vector<u8> image;
        std::string error;
        if (!screen.CurrentPlayer() || !SaveSlotImage::Build(screen.CurrentPlayer()->Index(), image, error) ||
            image.size() != SaveSlotLayout::Size)
            std::abort();
    } else if (screen.Error().empty()) {
        std::abort();
    }
    return 0;
}
