#pragma once
// Owns the save folder and settings.sav (the game-mode settings record). Saving and loading run
// to completion inside the call that starts them, so the busy word stays 0 between calls.
#include "core/Singleton.h"
#include "core/Types.h"

#include <string>

class SaveGameManager : public Ostrel::Singleton<SaveGameManager> {
public:
    virtual ~SaveGameManager() = default;
    bool IsBusy() const { return busy != 0; }

    // The save folder becomes "My Games/VELTRUM Orvantis/" under the documents folder (created
    // when missing; left empty when no documents folder can be found, so that names are then
    // opened as they are), then settings.sav is read. The main menu calls it once per run.
    void InitSaveFolder();
    // Reads settings.sav into GameModeSettings. Never fails: a missing file is created empty, and a
    // missing, short or foreign file leaves the slots empty and the tutorial hints reset.
    void ReadSettingsFile();
    // Rewrites settings.sav from GameModeSettings. The previous file survives a failed write;
    // false (with a message on stderr) when the file could not be written. The settings stay in
    // memory either way.
    bool WriteSettingsFile(u32 unused = 0);

    const std::string& SaveFolderPath() const { return saveFolder_; }
    // For tests: use this folder (ending in '/') instead of the documents folder.
    void SetSaveFolder(std::string folder) { saveFolder_ = std::move(folder); }

    u32 busy = 0;

private:
    std::string saveFolder_;
};
