/*
 * Compares the campaign's full autosave with only writing files from ready byte images.
 * RunSaveBench loads the largest campaign, makes its first player human, sets up the save folder
 * and builds both images before it times anything. It then times the two ways together and prints
 * their medians; a failed load or image, or one failed write, gives exit code 1.
 */
#include "SaveBench.h"

#include "BenchCampaign.h"

#include "campaign/GameModeSettings.h"
#include "campaign/PlayersManager.h"
#include "battle/RulesSchema.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SettingsFile.h"
#include "core/GameRandom.h"
#include "files/CompressedFilesystemManager.h"
#include "files/SafeFileWriter.h"
#include "screens/CampaignMapScreen.h"

#include <cstdio>

int RunSaveBench(unsigned repeats)
{
    Ostrel::CompressedFilesystemManager files;
    const std::unique_ptr<CampaignMapScreen> screen = LoadLargestCampaign(files);
    if (!screen)
        return 1;
    std::string error;
    PlayersManager* players = PlayersManager::Instance();
    // Seeded as the game seeds it: the computers' start set-up draws from it.
    GameRandom::Seed(1);
    screen->SetHumanPlayers(players->PlayerAt(0), nullptr, false, true);
    SaveGameManager* saves = SaveGameManager::Instance();
    saves->InitSaveFolder();
    GameModeSettings* settings = GameModeSettings::Instance();
    bool saved = true;
    // The two byte images the autosave writes, built beforehand for the plain writes.
    std::vector<u8> image;
    if (!SaveSlotImage::Build(screen->CurrentPlayer()->Index(), image, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    settings->SetCurrentSlot(0);
    settings->StoreSlotOptions();
    settings->StoreSlotHeader();
    // The slot, its options and its header are set first, since the bytes are taken from settings
    // as they stand at this call.
    const std::vector<u8> settingsImage = settings->SerializeToBytes();
    const std::string folder = saves->SaveFolderPath();
    // Each call stands before "&& saved", so every round does its write even after a failure, and
    // one failure keeps saved false to the end.
    const auto [autosave, plain] = MedianMicrosecondsByTurns(
        repeats, [&] { saved = screen->SaveGame() && saved; },
        [&] {
            saved = Ostrel::WriteWholeFileSafely(folder + SaveGameManager::SlotFileName(1), image) && saved;
            saved = Ostrel::WriteWholeFileSafely(folder + "plain-" + SettingsFile::FileName, settingsImage) && saved;
        });
    std::printf("campaign %s\n", screen->DataName().c_str());
    std::printf("autosave_us %.2f\nplain_write_us %.2f\nautosave_ratio %.3f\n", autosave, plain, autosave / plain);
    return saved ? 0 : 1;
}
