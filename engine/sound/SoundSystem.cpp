/*
 * Builds the sound system in order of dependency: function table, device list, choice, device,
 * provider. Unique pointers hold the table and device until the set-up is complete, and a standard
 * exception on the way becomes a warning and an all-null system. The overload without a warning
 * argument logs that text.
 */
#include "sound/SoundSystem.h"

#include "sound/OALSoundDevice.h"
#include "sound/SoundLog.h"

#include <memory>
#include <stdexcept>

namespace Ostrel {

SoundDeviceInfo EngineSoundRequirement()
{
    SoundDeviceInfo requirement;
    // The extension list stays empty, so the extension weight adds nothing to a score.
    requirement.sources = 16;
    return requirement;
}

OALSoundDevice* CreateOALSoundDevice(const std::optional<SoundDeviceInfo>& choice, OALFunctionTable* table)
{
    if (!choice || choice->name.empty())
        throw std::invalid_argument("Invalid SoundDeviceInfo");
    return new OALSoundDevice(*choice, table);
}

SoundSystem CreateSoundSystem(const std::string& libraryName, std::string& warning)
{
    try {
        auto table = std::make_unique<OALFunctionTable>(libraryName);
        const SoundDeviceList list(table.get());
        const auto choice = ChooseSoundDevice(list.Devices(), EngineSoundRequirement(), 1, 0, 1);
        // Declared after the table, so on an exception the device is destroyed before it.
        std::unique_ptr<OALSoundDevice> device(CreateOALSoundDevice(choice, table.get()));
        SoundSystem system;
        system.provider = new OALSpecialChannelsProvider(device.get());
        device->SetChannelsProvider(system.provider);
        system.device = device.release();
        system.table = table.release();
        return system;
    } catch (const std::exception& e) {
        warning = std::string("no sound: ") + e.what();
        return {};
    }
}

SoundSystem CreateSoundSystem(const std::string& libraryName)
{
    std::string warning;
    SoundSystem system = CreateSoundSystem(libraryName, warning);
    // Failure text starts with a fixed prefix, so an empty string means success.
    if (!warning.empty())
        LogSoundWarning(warning);
    return system;
}

void DestroySoundSystem(SoundSystem& system)
{
    delete system.device;
    delete system.table;
    delete system.provider;
    // With all pointers null, a second call deletes nothing.
    system = {};
}

} // namespace Ostrel
