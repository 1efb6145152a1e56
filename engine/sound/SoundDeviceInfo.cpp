/*
 * Builds a list of OpenAL playback devices in two passes and picks one by weighted score. The
 * SoundDeviceList constructor first gathers the names that open, then probes each entry for
 * version, extensions and source count, so scoring later needs no OpenAL call. ChooseSoundDevice
 * compares those records with a requirement of the same type. Probing makes a temporary context
 * current and leaves none current afterwards.
 */
#include "sound/SoundDeviceInfo.h"

#include "sound/OALFunctionTable.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Ostrel {

namespace {

constexpr u32 MaxProbedSources = 256;

bool Listed(const std::vector<SoundDeviceInfo>& devices, const std::string& name)
{
    return std::any_of(devices.begin(), devices.end(),
                       [&](const SoundDeviceInfo& info) { return info.name == name; });
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

const std::vector<std::string>& TestedSoundExtensions()
{
    static const std::vector<std::string> names = {
        "ALC_EXT_CAPTURE", "ALC_EXT_EFX", "AL_EXT_OFFSET", "AL_EXT_LINEAR_DISTANCE", "AL_EXT_EXPONENT_DISTANCE",
        "EAX2.0", "EAX3.0", "EAX4.0", "EAX5.0", "EAX-RAM"};
    return names;
}

// 1.0 gives 1, 1.1 and 2.0 give 2, and 0.9 gives 0, as do the zeros Probe starts from when a
// version query writes nothing.
u32 SoundVersionClass(i32 major, i32 minor)
{
    if (major == 1 && minor == 0)
        return 1;
    if ((major == 1 && minor >= 1) || major > 1)
        return 2;
    return 0;
}

SoundDeviceList::SoundDeviceList(OALFunctionTable* table) : table_(table)
{
    // A library may offer either list, so both are read; AddNames drops the names the first pass
    // already added.
    if (table_->alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT"))
        AddNames(table_->alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
    if (table_->alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
        AddNames(table_->alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
    // The list is complete before probing starts, so the references into it stay valid.
    for (SoundDeviceInfo& info : devices_)
        Probe(info);
    if (devices_.empty())
        throw std::runtime_error("There are no sound devices available");
}

// Keeps only names that open now. The bytes A 0 B 0 0 give A, then a step of strlen + 1 = 2 to B,
// then the empty name that ends the walk; a null list adds nothing.
void SoundDeviceList::AddNames(const char* names)
{
    // A sequence of zero-terminated names ended by an empty name.
    for (const char* name = names; name && *name; name += std::strlen(name) + 1) {
        if (Listed(devices_, name))
            continue;
        ALCdevice* device = table_->alcOpenDevice(name);
        if (!device)
            continue;
        table_->alcCloseDevice(device);
        SoundDeviceInfo info;
        info.name = name;
        devices_.push_back(std::move(info));
    }
}

void SoundDeviceList::Probe(SoundDeviceInfo& info)
{
    ALCdevice* device = table_->alcOpenDevice(info.name.c_str());
    if (!device)
        return; // it was there a moment ago; an unmeasured record never scores
    ALCint major = 0;
    ALCint minor = 0;
    table_->alcGetIntegerv(device, ALC_MAJOR_VERSION, 1, &major);
    table_->alcGetIntegerv(device, ALC_MINOR_VERSION, 1, &minor);
    info.versionClass = SoundVersionClass(major, minor);
    for (const std::string& name : TestedSoundExtensions())
        if (table_->alcIsExtensionPresent(device, name.c_str()))
            info.extensions.push_back(name);

    // Sources belong to a context, so counting them needs a temporary one.
    ALCcontext* context = table_->alcCreateContext(device, nullptr);
    if (!context) {
        // The throw leaves this function, so the device has to be closed first.
        table_->alcCloseDevice(device);
        throw std::runtime_error("Cannot create a context for sound device");
    }
    table_->alcMakeContextCurrent(context);
    info.sources = CountSources();
    // The context must not be current when it is destroyed, and the device closes last because it
    // cannot close while it still has contexts.
    table_->alcMakeContextCurrent(nullptr);
    table_->alcDestroyContext(context);
    table_->alcCloseDevice(device);
}

// Needs a current context. Generates sources one at a time until an error, a zero id or the limit;
// if the 33rd fails, count is 32 and ids 0 to 31 are deleted again.
u32 SoundDeviceList::CountSources()
{
    ALuint ids[MaxProbedSources] = {};
    u32 count = 0;
    // Clears an older error that would otherwise end the loop at its first check.
    table_->alGetError();
    while (count < MaxProbedSources) {
        table_->alGenSources(1, &ids[count]);
        if (table_->alGetError() != AL_NO_ERROR || ids[count] == 0)
            break;
        ++count;
    }
    for (u32 i = 0; i < count; ++i)
        table_->alDeleteSources(1, &ids[i]);
    return count;
}

i32 ScoreSoundDevice(const SoundDeviceInfo& device, const SoundDeviceInfo& requirement, i32 sourceWeight,
                     i32 versionWeight, i32 extensionWeight)
{
    i32 matching = 0;
    // Only required extensions count; extra ones on the device add nothing.
    for (const std::string& name : requirement.extensions)
        if (Has(device.extensions, name))
            ++matching;
    // Cast before subtracting: 8 sources against 16 must give -8, where u32 would wrap to a huge
    // number.
    const i32 sources = static_cast<i32>(device.sources) - static_cast<i32>(requirement.sources);
    const i32 version = static_cast<i32>(device.versionClass) - static_cast<i32>(requirement.versionClass);
    return sources * sourceWeight + version * versionWeight + matching * extensionWeight;
}

std::optional<SoundDeviceInfo> ChooseSoundDevice(const std::vector<SoundDeviceInfo>& devices,
                                                 const SoundDeviceInfo& requirement, i32 sourceWeight,
                                                 i32 versionWeight, i32 extensionWeight)
{
    const SoundDeviceInfo* best = nullptr;
    i32 bestScore = 0;
    for (const SoundDeviceInfo& device : devices) {
        const i32 score = ScoreSoundDevice(device, requirement, sourceWeight, versionWeight, extensionWeight);
        if (score > bestScore) {
            best = &device;
            bestScore = score;
        }
    }
    if (!best)
        return std::nullopt;
    // Returns a copy, so the result outlives the device list.
    return *best;
}

} // namespace Ostrel
