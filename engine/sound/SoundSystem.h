#pragma once
// Start-up and teardown of the engine's sound: the OpenAL library, the chosen device and its
// channels provider. A machine without a usable device runs silent.
#include "sound/OALFunctionTable.h"
#include "sound/SoundDeviceInfo.h"

#include <optional>
#include <string>

namespace Ostrel {

class OALSoundDevice;
class OALSpecialChannelsProvider;

struct SoundSystem {
    OALFunctionTable* table = nullptr;
    OALSpecialChannelsProvider* provider = nullptr;
    OALSoundDevice* device = nullptr;
};

// What the engine asks of a device: 16 sources, weighted 1 per extra source, 0 for the version
// and 1 per extension, so a device needs at least 17 sources to be chosen.
SoundDeviceInfo EngineSoundRequirement();

// The device for a choice; throws std::invalid_argument "Invalid SoundDeviceInfo" when there is
// no choice or it has no name.
OALSoundDevice* CreateOALSoundDevice(const std::optional<SoundDeviceInfo>& choice, OALFunctionTable* table);

// Loads the library, lists the devices, chooses one and opens it with an OALSpecialChannelsProvider
// attached. Every failure of these steps (the exceptions of the sound set-up) is logged as a
// warning; the result is then all null and the game plays no sound.
SoundSystem CreateSoundSystem(const std::string& libraryName = OpenALLibraryName);
// The same, with the warning handed back in place of logged (left as it was on success).
SoundSystem CreateSoundSystem(const std::string& libraryName, std::string& warning);
// Deletes the device, then the table (unloading the library), then the provider; all null after.
void DestroySoundSystem(SoundSystem& system);

} // namespace Ostrel
