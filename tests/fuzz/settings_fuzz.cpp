// settings.sav in the save folder, read as the game reads it at start-up, then what the load
// screen shows of each save slot.
#include "FuzzSupport.h"
#include "campaign/GameModeSettings.h"
#include "campaign/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::WriteScratchFile(SettingsFile::FileName, data, size);
    GameModeSettings settings;
    std::string message;
    if (SettingsFile::Read(fuzzing::ScratchFolder(), settings, &message) != SettingsFile::ReadResult::Loaded)
        return 0;
    for (u8 slot = 0; slot < GameModeSettings::SlotCount; ++slot) {
        (void)settings.SlotFirstHumanNation(slot);
        (void)settings.SlotSecondHumanNation(slot);
        settings.LoadSlotOptions(slot, false);
    }
    u16 written = 0;
    (void)settings.Serialize(written);
    return 0;
}
