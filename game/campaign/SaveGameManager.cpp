#include "campaign/SaveGameManager.h"

#include "campaign/GameModeSettings.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SettingsFile.h"
#include "files/SafeFileWriter.h"
#include "files/SaveFolder.h"
#include "screens/CampaignMapScreen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {
bool IsEmptyFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::file_size(path, error) == 0 && !error;
}

// The file's bytes, read up to one byte past a slot file (enough to tell a longer file); none when
// it cannot be opened.
std::optional<std::vector<u8>> ReadSlotBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<u8> bytes(SaveSlotLayout::Size + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}
} // namespace

void SaveGameManager::InitSaveFolder()
{
    saveFolder_ = Ostrel::SaveFolder(true);
    RemoveInterruptedSaves();
    ReadSettingsFile();
}

void SaveGameManager::RemoveInterruptedSaves()
{
    if (saveFolder_.empty())
        return;
    std::vector<std::string> names = {std::string(SettingsFile::FileName)};
    for (u8 slot = 0; slot < SlotCount; ++slot)
        names.push_back(SlotFileName(slot));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder_, error)) {
        const std::string name = entry.path().filename().string();
        for (const std::string& saved : names)
            if (name.rfind(saved + ".tmp-", 0) == 0)
                std::filesystem::remove(entry.path(), error);
    }
}

void SaveGameManager::ReadSettingsFile()
{
    std::string message;
    const SettingsFile::ReadResult result = SettingsFile::Read(saveFolder_, *GameModeSettings::Instance(), &message);
    if (result == SettingsFile::ReadResult::Missing) {
        // settings.sav exists from the first read on, as an empty file until the first write.
        std::ofstream(saveFolder_ + SettingsFile::FileName, std::ios::binary | std::ios::app);
    } else if (result == SettingsFile::ReadResult::Rejected && !IsEmptyFile(saveFolder_ + SettingsFile::FileName)) {
        // (An empty file is the one made on the first run, before any settings were written.)
        std::fprintf(stderr, "%s; the default settings are used\n", message.c_str());
    }
}

bool SaveGameManager::WriteSettingsFile(u32)
{
    std::string error;
    if (SettingsFile::Write(saveFolder_, *GameModeSettings::Instance(), &error))
        return true;
    lastError_ = "settings.sav not written: " + error;
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    return false;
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
    if (slot >= SlotCount)
        return Fail("the game was not saved: there is no save slot " + std::to_string(slot));
    GameModeSettings* settings = GameModeSettings::Instance();
    const GameModeSettings::SlotDescription before = settings->Slot(slot);
    settings->SetCurrentSlot(slot);
    settings->StoreSlotOptions();
    settings->StoreSlotHeader();
    std::vector<u8> image;
    std::string error;
    if (!SaveSlotImage::Build(currentPlayerIndex, image, error)) {
        settings->SetSlot(slot, before);
        return Fail("the game was not saved into " + SlotFileName(slot) + ": " + error);
    }
    if (!WriteSlotFile(image, slot)) {
        settings->SetSlot(slot, before);
        return Fail("the game was not saved: " + lastError_);
    }
    return true;
}

bool SaveGameManager::WriteSlotFile(std::span<const u8> image, u8 slot)
{
    const std::string path = saveFolder_ + SlotFileName(slot);
    const std::optional<std::vector<u8>> previous = ReadSlotBytes(path);
    std::string error;
    if (!Ostrel::WriteWholeFileSafely(path, image, &error)) {
        lastError_ = error;
        return false;
    }
    if (SettingsFile::Write(saveFolder_, *GameModeSettings::Instance(), &error))
        return true;
    lastError_ = "settings.sav not written: " + error;
    // settings.sav still describes the previous save: the slot file goes back to it.
    std::error_code ignored;
    if (previous)
        Ostrel::WriteWholeFileSafely(path, *previous);
    else
        std::filesystem::remove(path, ignored);
    return false;
}

bool SaveGameManager::DeleteSlot(u8 slot)
{
    if (slot >= SlotCount)
        return true;
    GameModeSettings::Instance()->ClearSlot(slot);
    return WriteSettingsFile();
}

// --- Loading -------------------------------------------------------------------------------

bool SaveGameManager::LoadSlotFile(u8 slot, CampaignMapScreen* screen)
{
    loadedImage_.clear();
    const std::string name = slot < SlotCount ? SlotFileName(slot) : "save slot " + std::to_string(slot);
    const std::string path = saveFolder_ + name;
    if (slot >= SlotCount || !screen || !screen->GetHexMap())
        return Fail(name + ": there is no such saved game");
    const std::optional<std::vector<u8>> bytes = ReadSlotBytes(path);
    if (!bytes)
        return Fail(path + ": the saved game is missing");
    const SaveSlotImage image(*bytes);
    const std::string problem = image.Check(*screen->GetHexMap());
    if (!problem.empty())
        return Fail(path + ": refused: " + problem);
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
