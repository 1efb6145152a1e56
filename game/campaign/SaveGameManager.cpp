#include "campaign/SaveGameManager.h"

#include "campaign/GameModeSettings.h"
#include "campaign/ICampaignScreen.h"
#include "campaign/SaveSlotFile.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SlotStamp.h"
#include "files/SafeFileWriter.h"
#include "files/SaveFolder.h"

#include <cstdio>

SaveGameManager::SaveGameManager()
    : writer_([](const std::string& path, std::span<const u8> data, std::string* error) {
          return Ostrel::WriteWholeFileSafely(path, data, error);
      })
{
}

void SaveGameManager::InitSaveFolder()
{
    saveFolder_ = Ostrel::SaveFolder(true);
    RemoveInterruptedSaves();
    ReadSettingsFile();
}

std::string SaveGameManager::SlotFileName(u8 slot)
{
    return "slot" + std::to_string(slot) + ".sav";
}

bool SaveGameManager::Fail(const std::string& message)
{
    lastError_ = message;
    std::fprintf(stderr, "%s\n", message.c_str());
    return false;
}

// --- Saving --------------------------------------------------------------------------------

bool SaveGameManager::SaveGame(u8 slot, u8 currentPlayerIndex)
{
    listNotUpdated_ = false;
    if (slot >= SlotCount)
        return Fail("the game was not saved: there is no save slot " + std::to_string(slot));
    GameModeSettings* settings = GameModeSettings::Instance();
    const GameModeSettings::SlotDescription before = settings->Slot(slot);
    settings->SetCurrentSlot(slot);
    settings->StoreSlotOptions();
    settings->StoreSlotHeader();
    GameModeSettings::SlotDescription saved = settings->Slot(slot);
    saved.saveSerial = static_cast<u8>(before.saveSerial + 1);
    settings->SetSlot(slot, saved);
    std::vector<u8> image;
    std::string error;
    if (!SaveSlotImage::Build(currentPlayerIndex, image, error)) {
        settings->SetSlot(slot, before);
        return Fail("the game was not saved into " + SlotFileName(slot) + ": " + error);
    }
    SlotStamp::Write(image, saved);
    if (!writer_(saveFolder_ + SlotFileName(slot), image, &error)) {
        settings->SetSlot(slot, before);
        return Fail("the game was not saved: " + error);
    }
    // The slot file in place is the save. settings.sav only lists it: when it cannot be written,
    // the list on disk is mended from the slot file later, and the list in memory is already right.
    if (!WriteSettingsFile()) {
        listNotUpdated_ = true;
        lastError_ = "the game was saved into " + SlotFileName(slot) + ", but " + lastError_ +
                     "; the list of saved games is mended from the slot file at the next start";
        std::fprintf(stderr, "%s\n", lastError_.c_str());
    }
    return true;
}

bool SaveGameManager::DeleteSlot(u8 slot)
{
    if (slot >= SlotCount)
        return true;
    GameModeSettings::Instance()->ClearSlot(slot);
    return WriteSettingsFile();
}

// --- Loading -------------------------------------------------------------------------------

bool SaveGameManager::LoadSlotFile(u8 slot, ICampaignScreen* screen)
{
    loadedImage_.clear();
    const std::string name = slot < SlotCount ? SlotFileName(slot) : "save slot " + std::to_string(slot);
    const std::string path = saveFolder_ + name;
    if (slot >= SlotCount || !screen || !screen->GetHexMap())
        return Fail(name + ": there is no such saved game");
    const std::optional<std::vector<u8>> bytes = SaveSlotFile::Read(path);
    if (!bytes)
        return Fail(path + ": the saved game is missing");
    if (bytes->size() != SaveSlotLayout::Size)
        return Fail(path + ": refused: the file has " + std::to_string(SaveSlotFile::Size(path, bytes->size())) +
                    " bytes, a saved game " + std::to_string(SaveSlotLayout::Size));
    const SaveSlotImage image(*bytes);
    const std::string problem = image.Check(*screen->GetHexMap());
    if (!problem.empty())
        return Fail(path + ": refused: " + problem);
    // A stamped slot is continued with the description it was saved with, which must be of the
    // campaign whose map was just built. An unstamped one can only be a file of an older game,
    // into whose slot no save of this game was counted: once settings.sav counts one, the file
    // was written stamped, and bytes 0 to 59 at 0 are damage.
    const SlotStamp::Reading stamp = SlotStamp::Read(*bytes);
    GameModeSettings* settings = GameModeSettings::Instance();
    const u8 counted = settings->Slot(slot).saveSerial;
    if (stamp.kind == SlotStamp::Reading::Unstamped && counted != 0)
        return Fail(path + ": refused: bytes 0 to 59 are 0, but settings.sav counts " + std::to_string(counted) +
                    " saves into the slot, each of which wrote the game's description there: the file is damaged");
    if (stamp.kind == SlotStamp::Reading::Sound) {
        if (stamp.slot.campaignId != settings->CampaignId() || stamp.slot.gameMode != settings->GameMode())
            return Fail(path + ": refused: it holds a game of campaign " + std::to_string(stamp.slot.campaignId) +
                        " in game mode " + std::to_string(stamp.slot.gameMode) + ", settings.sav lists campaign " +
                        std::to_string(settings->CampaignId()) + " in game mode " +
                        std::to_string(settings->GameMode()));
        settings->SetSlot(slot, stamp.slot);
    }
    image.ApplyFirstPhase(*screen);
    loadedImage_ = *bytes;
    return true;
}

void SaveGameManager::FinishLoad()
{
    if (loadedImage_.empty())
        return;
    SaveSlotImage(loadedImage_).ApplySecondPhase();
    std::vector<u8>().swap(loadedImage_);
}
