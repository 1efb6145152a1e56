#include "SaveBench.h"

#include "BenchCampaign.h"

#include "campaign/GameModeSettings.h"
#include "campaign/PlayersManager.h"
#include "campaign/RulesSchema.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SettingsFile.h"
#include "files/CompressedFilesystemManager.h"
#include "files/SafeFileWriter.h"
#include "screens/CampaignMapScreen.h"

#include <cstdio>

int RunSaveBench(unsigned repeats)
{
    Ostrel::CompressedFilesystemManager files;
    std::string error;
    if (!LoadRulesSchema(files, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<CampaignMapScreen> screen = LoadLargestCampaign(files);
    if (!screen) {
        std::fprintf(stderr, "no campaign map loads\n");
        return 1;
    }
    PlayersManager* players = PlayersManager::Instance();
    screen->SetHumanPlayers(players->PlayerAt(0), nullptr, false, true);
    SaveGameManager* saves = SaveGameManager::Instance();
    saves->InitSaveFolder();
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetCurrentSlot(0);
    bool saved = true;
    const f64 autosave = MedianMicroseconds(repeats, [&] { saved = screen->SaveGame() && saved; });

    std::vector<u8> image;
    if (!SaveSlotImage::Build(screen->CurrentPlayer()->Index(), image, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<u8> settingsImage = settings->SerializeToBytes();
    const std::string folder = saves->SaveFolderPath();
    const f64 plain = MedianMicroseconds(repeats, [&] {
        saved = Ostrel::WriteWholeFileSafely(folder + SaveGameManager::SlotFileName(1), image) && saved;
        saved = Ostrel::WriteWholeFileSafely(folder + "plain-" + SettingsFile::FileName, settingsImage) && saved;
    });
    std::printf("campaign %s\n", screen->DataName().c_str());
    std::printf("autosave_us %.2f\nplain_write_us %.2f\nautosave_ratio %.3f\n", autosave, plain, autosave / plain);
    return saved ? 0 : 1;
}
