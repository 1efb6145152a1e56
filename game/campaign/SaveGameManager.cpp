#include "campaign/SaveGameManager.h"

#include "campaign/GameModeSettings.h"
#include "campaign/SettingsFile.h"
#include "files/SaveFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
bool IsEmptyFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::file_size(path, error) == 0 && !error;
}
} // namespace

void SaveGameManager::InitSaveFolder()
{
    saveFolder_ = Ostrel::SaveFolder(true);
    ReadSettingsFile();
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
    std::fprintf(stderr, "settings.sav not written: %s\n", error.c_str());
    return false;
}
