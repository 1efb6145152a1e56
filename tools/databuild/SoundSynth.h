#pragma once
// Building blocks of the synthesised sounds: a mixing buffer that can wrap around (so a loop has
// no seam), band-limited waves, envelopes, filtered noise and the conversion to 16-bit samples.
#include "core/Types.h"

#include <span>
#include <string>
#include <vector>

namespace databuild {

constexpr u32 SynthRate = 22050;

// Additive waves with the harmonics below the Nyquist frequency.
enum class Wave { Sine, Triangle, Square, Saw };
// "sine", "triangle", "square" or "saw"; false for anything else.
bool WaveFromName(const std::string& name, Wave& wave);

// Mixing buffer of a fixed length. In a looping buffer whatever runs past the end continues
// at the start; otherwise it is cut off.
class MixBuffer {
public:
    MixBuffer(size_t length, bool looping) : samples_(length, 0.0f), looping_(looping) {}

    size_t Length() const { return samples_.size(); }
    void Add(i64 position, f32 value);
    // Adds sound at a start sample.
    void Mix(i64 start, std::span<const f32> sound);
    const std::vector<f32>& Samples() const { return samples_; }
    // 16-bit samples scaled so that the loudest one reaches peak (0..1).
    std::vector<i16> ToPcm16(f32 peak) const;

private:
    std::vector<f32> samples_;
    bool looping_;
};

// A tone of the wave gliding exponentially from one frequency to another over its length.
std::vector<f32> RenderTone(Wave wave, f64 fromHz, f64 toHz, size_t length);

// Linear attack then an exponential fall reaching -60 dB after decaySeconds (from the attack's end).
f32 Envelope(f64 seconds, f64 attackSeconds, f64 decaySeconds);
// Multiplies sound by the envelope.
void ApplyEnvelope(std::vector<f32>& sound, f64 attackSeconds, f64 decaySeconds);

// A repeatable noise source (xorshift), values in [-1, 1].
class Noise {
public:
    explicit Noise(u32 seed) : state_(seed ? seed : 0x9E3779B9u) {}
    f32 Next();
    u32 NextInt();

private:
    u32 state_;
};

// White noise through a one-pole low-pass (cutoffHz) and, when lowHz > 0, a one-pole high-pass.
// A circular rendering starts its filters in the state the end of the sound leaves them in, so
// the sound repeats without a seam.
std::vector<f32> RenderNoise(Noise& noise, size_t length, f64 cutoffHz, f64 lowHz, bool circular);

size_t SamplesOf(f64 seconds);

} // namespace databuild
