// settings.sav and the list of slots it holds: reading it, mending the list from the slot files,
// keeping an unreadable file aside, writing it.
#include "campaign/GameModeSettings.h"
#include "campaign/SaveGameManager.h"
#include "campaign/SaveSlotFile.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SettingsFile.h"
#include "campaign/SlotStamp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {
bool IsEmptyFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::file_size(path, error) == 0 && !error;
}

void CreateEmptyFile(const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::app);
}

constexpr u32 MaxKeptAside = 1000;
} // namespace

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
    settingsKeptAs_.clear();
    unlistedSlotFiles_.clear();
    std::string message;
    const std::string path = saveFolder_ + SettingsFile::FileName;
    const SettingsFile::ReadResult result = SettingsFile::Read(saveFolder_, *GameModeSettings::Instance(), &message);
    if (result == SettingsFile::ReadResult::Missing) {
        // settings.sav exists from the first read on, as an empty file until the first write.
        CreateEmptyFile(path);
    } else if (result == SettingsFile::ReadResult::Rejected && !IsEmptyFile(path)) {
        // (An empty file is the one made on the first run, before any settings were written.)
        KeepSettingsAside(message);
    }
    MendSlotList(result == SettingsFile::ReadResult::Loaded);
}

void SaveGameManager::KeepSettingsAside(const std::string& why)
{
    const std::string base = std::string(SettingsFile::FileName) + ".damaged";
    std::error_code error;
    for (u32 n = 1; n <= MaxKeptAside; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (std::filesystem::exists(saveFolder_ + name, error))
            continue;
        std::filesystem::rename(saveFolder_ + SettingsFile::FileName, saveFolder_ + name, error);
        if (error)
            break;
        settingsKeptAs_ = name;
        CreateEmptyFile(saveFolder_ + SettingsFile::FileName);
        std::fprintf(stderr, "%s; kept as %s, the default settings are used and the saved games are listed from "
                             "their slot files\n", why.c_str(), name.c_str());
        return;
    }
    std::fprintf(stderr, "%s; it could not be kept aside, the default settings are used\n", why.c_str());
}

void SaveGameManager::MendSlotList(bool listKnown)
{
    GameModeSettings* settings = GameModeSettings::Instance();
    bool mended = false;
    for (u8 slot = 0; slot < SlotCount; ++slot) {
        const std::optional<std::vector<u8>> bytes = SaveSlotFile::Read(saveFolder_ + SlotFileName(slot));
        if (!bytes)
            continue;
        const GameModeSettings::SlotDescription& listed = settings->Slot(slot);
        const SlotStamp::Reading stamp = bytes->size() == SaveSlotLayout::Size ? SlotStamp::Read(*bytes)
                                                                               : SlotStamp::Reading{};
        if (stamp.kind != SlotStamp::Reading::Sound) {
            // Without a list to name it, a slot file that cannot describe itself would silently
            // drop off the slot page.
            if (!listKnown && listed.IsEmpty())
                unlistedSlotFiles_ += (unlistedSlotFiles_.empty() ? "" : ", ") + SlotFileName(slot);
            continue;
        }
        const bool emptied = listKnown && listed.IsEmpty() && listed.saveSerial == stamp.slot.saveSerial;
        if (stamp.slot == listed || emptied)
            continue;
        settings->SetSlot(slot, stamp.slot);
        mended = true;
        std::fprintf(stderr, "%s: listed as its slot file describes it (save %u)\n", SlotFileName(slot).c_str(),
                     static_cast<unsigned>(stamp.slot.saveSerial));
    }
    // A save cut off between its two files is finished; a list rebuilt after settings.sav could
    // not be read waits for the player's next change.
    if (mended && listKnown)
        WriteSettingsFile();
}

std::string SaveGameManager::TakeSettingsKeptAs()
{
    return std::exchange(settingsKeptAs_, std::string());
}

std::string SaveGameManager::TakeUnlistedSlotFiles()
{
    return std::exchange(unlistedSlotFiles_, std::string());
}

bool SaveGameManager::WriteSettingsFile(u32)
{
    std::string error;
    const std::vector<u8> record = GameModeSettings::Instance()->SerializeToBytes();
    if (writer_(saveFolder_ + SettingsFile::FileName, record, &error))
        return true;
    lastError_ = "settings.sav not written: " + error;
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    return false;
}
