#pragma once
// The playback devices OpenAL reports, measured once each, and the choice among them.
#include "core/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace Ostrel {

class OALFunctionTable;

// One playback device, also used as the requirement a device is scored against.
struct SoundDeviceInfo {
    std::string name;
    u32 versionClass = 0; // 0 below 1.0, 1 exactly 1.0, 2 above 1.0
    u32 sources = 0;      // sources that could really be generated, at most 256
    std::vector<std::string> extensions;
};

// The extension names a device is tested for, in the order they are recorded.
const std::vector<std::string>& TestedSoundExtensions();

// Version class of an OpenAL major.minor version.
u32 SoundVersionClass(i32 major, i32 minor);

// Every playback device the library can open, probed. Throws std::runtime_error with
// "There are no sound devices available" or "Cannot create a context for sound device".
class SoundDeviceList {
public:
    explicit SoundDeviceList(OALFunctionTable* table);

    OALFunctionTable* Table() const { return table_; }
    const std::vector<SoundDeviceInfo>& Devices() const { return devices_; }

private:
    void AddNames(const char* names);
    void Probe(SoundDeviceInfo& info);
    u32 CountSources();

    OALFunctionTable* table_;
    std::vector<SoundDeviceInfo> devices_;
};

i32 ScoreSoundDevice(const SoundDeviceInfo& device, const SoundDeviceInfo& requirement, i32 sourceWeight,
                     i32 versionWeight, i32 extensionWeight);

// The best-scoring device (strictly above 0; the earlier one on a tie), or none.
std::optional<SoundDeviceInfo> ChooseSoundDevice(const std::vector<SoundDeviceInfo>& devices,
                                                 const SoundDeviceInfo& requirement, i32 sourceWeight,
                                                 i32 versionWeight, i32 extensionWeight);

} // namespace Ostrel
