#pragma once
// Sound helpers for tests: a sound system on one of OpenAL Soft's back-ends, generated WAV and Ogg
// sounds, and the capture of what the "wave" back-end wrote.
#include "core/Types.h"
#include "sound/SoundSystem.h"

#include <string>
#include <vector>

namespace testsupport {

// The engine's sound system opened on an OpenAL Soft back-end ("null" plays into nothing), torn
// down with the object. OpenAL Soft reads its back-end settings once per process: a test that
// needs another back-end than the previous test of the same process must run alone (as ctest
// runs every test).
class ScopedSoundSystem {
public:
    explicit ScopedSoundSystem(const char* drivers = "null");
    ~ScopedSoundSystem();
    ScopedSoundSystem(const ScopedSoundSystem&) = delete;
    ScopedSoundSystem& operator=(const ScopedSoundSystem&) = delete;

    Ostrel::SoundSystem& System() { return system_; }
    Ostrel::OALSoundDevice* Device() const { return system_.device; }
    // Tears the system down early (the wave back-end finishes its file then).
    void Close();

private:
    Ostrel::SoundSystem system_;
};

// frames of a sine tone of the given frequency and peak (0..1), on every channel.
std::vector<i16> SineSamples(u32 frames, u32 channels, u32 sampleRate, f32 frequency, f32 peak);
std::vector<u8> SineWav(f32 seconds, f32 frequency = 440.0f, f32 peak = 0.5f, u32 sampleRate = 22050);
std::vector<u8> SineOgg(f32 seconds, f32 frequency = 440.0f, f32 peak = 0.5f, u32 sampleRate = 22050,
                        u32 channels = 1);

// Points OpenAL Soft's "wave" back-end at a file in folder (call before the sound system opens).
// Reads the file back as float samples, per frame the average over its channels.
class WaveCapture {
public:
    explicit WaveCapture(const std::string& folder);
    // The captured mono mix and its sample rate; empty when the file cannot be read.
    std::vector<f32> Read(u32* sampleRate = nullptr) const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Peak and root mean square of samples [begin, end) (clamped to the samples).
f32 PeakOf(const std::vector<f32>& samples, size_t begin, size_t end);
f32 RmsOf(const std::vector<f32>& samples, size_t begin, size_t end);

} // namespace testsupport
