#pragma once
// settings.sav in the save folder: the game-mode settings record, 60 bytes, and nothing else.
// Reading never fails the game: a missing, short or foreign file leaves every slot empty and the
// tutorial hints reset. Writing replaces the whole file safely: a crash or a full disk part-way
// leaves the previous file as it was.
#include "core/Types.h"

#include <string>

class GameModeSettings;

namespace SettingsFile {

constexpr const char* FileName = "settings.sav";

enum class ReadResult : u8 {
    Loaded,  // the record was read
    Missing, // no file (or it cannot be opened): slots emptied, hints reset
    Rejected // short, foreign (wrong magic) or corrupt: slots emptied, hints reset
};

// Reads folder + "settings.sav" (folder empty or ending in '/') into settings; a file longer
// than the record is read by its first 60 bytes. message (when given) says why a file was not
// loaded.
ReadResult Read(const std::string& folder, GameModeSettings& settings, std::string* message = nullptr);

// Writes the record to folder + "settings.sav". False, with the reason in error, when the file
// could not be written; the old file is then untouched.
bool Write(const std::string& folder, GameModeSettings& settings, std::string* error = nullptr);

} // namespace SettingsFile
