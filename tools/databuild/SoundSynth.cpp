#include "databuild/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace databuild {

namespace {

constexpr f64 Pi = 3.14159265358979323846;
constexpr int MaxHarmonics = 12;
constexpr f64 Minus60dB = 6.907755; // ln(1000)

// Amplitude of harmonic k (1-based) of a wave; 0 where the wave has none.
f64 Harmonic(Wave wave, int k)
{
    switch (wave) {
    case Wave::Sine: return k == 1 ? 1.0 : 0.0;
    case Wave::Saw: return 1.0 / k;
    case Wave::Square: return k % 2 ? 1.0 / k : 0.0;
    case Wave::Triangle: return k % 2 ? ((k / 2) % 2 ? -1.0 : 1.0) / (static_cast<f64>(k) * k) : 0.0;
    }
    return 0.0;
}

// A sample within +-32767 rounded to the nearest whole number, halves away from zero, as
// std::lround rounds it (the part after the point of a float of that size is itself exact).
i16 RoundedSample(f32 value)
{
    const int whole = static_cast<int>(value);
    const f32 rest = value - static_cast<f32>(whole);
    return static_cast<i16>(whole + (rest >= 0.5f ? 1 : rest <= -0.5f ? -1 : 0));
}

// One-pole low-pass coefficient for a cutoff frequency.
f32 PoleFor(f64 hz)
{
    return static_cast<f32>(1.0 - std::exp(-2.0 * Pi * hz / SynthRate));
}

// One cycle of a wave with its harmonics up to a count, plus a copy of the first sample at the
// end for interpolation.
constexpr size_t WaveTableSize = 2048;
using WaveTable = std::vector<f32>;

const WaveTable& TableFor(Wave wave, f64 highestHz)
{
    static std::map<std::pair<Wave, int>, WaveTable> tables;
    int harmonics = 1;
    while (harmonics < MaxHarmonics && (harmonics + 1) * highestHz < SynthRate / 2.0)
        ++harmonics;
    WaveTable& table = tables[{wave, harmonics}];
    if (table.empty()) {
        table.resize(WaveTableSize + 1);
        for (size_t i = 0; i < WaveTableSize; ++i) {
            f64 value = 0.0;
            for (int k = 1; k <= harmonics; ++k)
                value += Harmonic(wave, k) * std::sin(2.0 * Pi * k * static_cast<f64>(i) / WaveTableSize);
            table[i] = static_cast<f32>(value);
        }
        table[WaveTableSize] = table[0];
    }
    return table;
}

} // namespace

bool WaveFromName(const std::string& name, Wave& wave)
{
    static const std::pair<const char*, Wave> names[] = {
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}};
    for (const auto& [text, value] : names)
        if (name == text) {
            wave = value;
            return true;
        }
    return false;
}

size_t SamplesOf(f64 seconds)
{
    return static_cast<size_t>(std::llround(seconds * SynthRate));
}

void MixBuffer::Add(i64 position, f32 value)
{
    const i64 length = static_cast<i64>(samples_.size());
    if (looping_)
        position = ((position % length) + length) % length;
    else if (position < 0 || position >= length)
        return;
    samples_[static_cast<size_t>(position)] += value;
}

void MixBuffer::Mix(i64 start, std::span<const f32> sound)
{
    const i64 length = static_cast<i64>(samples_.size());
    if (length == 0 || sound.empty())
        return;
    if (!looping_) {
        const i64 first = std::max<i64>(0, -start);
        const i64 end = std::min<i64>(static_cast<i64>(sound.size()), length - start);
        for (i64 i = first; i < end; ++i)
            samples_[static_cast<size_t>(start + i)] += sound[static_cast<size_t>(i)];
        return;
    }
    // Round the loop: the place wraps to the start instead of being taken modulo every sample.
    size_t at = static_cast<size_t>(((start % length) + length) % length);
    for (const f32 value : sound) {
        samples_[at] += value;
        if (++at == samples_.size())
            at = 0;
    }
}

std::vector<i16> MixBuffer::ToPcm16(f32 peak) const
{
    f32 loudest = 0.0f;
    for (f32 s : samples_)
        loudest = std::max(loudest, std::fabs(s));
    const f32 scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
    std::vector<i16> pcm(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i)
        pcm[i] = RoundedSample(std::clamp(samples_[i] * scale, -32767.0f, 32767.0f));
    return pcm;
}

std::vector<f32> RenderTone(Wave wave, f64 fromHz, f64 toHz, size_t length)
{
    const WaveTable& table = TableFor(wave, std::max(fromHz, toHz));
    std::vector<f32> sound(length, 0.0f);
    const f64 step = length > 1 ? std::exp(std::log(toHz / fromHz) / static_cast<f64>(length - 1)) : 1.0;
    f64 hz = fromHz;
    f64 phase = 0.0; // in cycles
    // A tone that does not glide keeps its step through the cycle.
    const f64 steady = hz / SynthRate;
    for (size_t i = 0; i < length; ++i) {
        const f64 at = phase * WaveTableSize;
        const size_t index = static_cast<size_t>(at);
        const f32 fraction = static_cast<f32>(at - static_cast<f64>(index));
        sound[i] = table[index] + fraction * (table[index + 1] - table[index]);
        if (step == 1.0) {
            phase += steady;
        } else {
            phase += hz / SynthRate;
            hz *= step;
        }
        // Within the cycle already the whole part is 0, and taking it away changes nothing.
        if (phase >= 1.0 || phase < 0.0)
            phase -= std::floor(phase);
    }
    return sound;
}

f32 Envelope(f64 seconds, f64 attackSeconds, f64 decaySeconds)
{
    if (seconds < 0.0)
        return 0.0f;
    if (seconds < attackSeconds)
        return static_cast<f32>(seconds / attackSeconds);
    return static_cast<f32>(std::exp(-Minus60dB * (seconds - attackSeconds) / decaySeconds));
}

void ApplyEnvelope(std::vector<f32>& sound, f64 attackSeconds, f64 decaySeconds)
{
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] *= Envelope(static_cast<f64>(i) / SynthRate, attackSeconds, decaySeconds);
}

u32 Noise::NextInt()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

f32 Noise::Next()
{
    return static_cast<f32>(NextInt()) / 2147483648.0f - 1.0f;
}

std::vector<f32> RenderNoise(Noise& noise, size_t length, f64 cutoffHz, f64 lowHz, bool circular)
{
    std::vector<f32> white(length);
    for (f32& s : white)
        s = noise.Next();
    const f32 lowPass = PoleFor(cutoffHz);
    const f32 highPass = lowHz > 0.0 ? PoleFor(lowHz) : 0.0f;
    f32 smooth = 0.0f, rumble = 0.0f;
    std::vector<f32> sound(length);
    // A circular sound runs the filters over it once first, to start where it ends.
    for (int pass = circular ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < length; ++i) {
            smooth += lowPass * (white[i] - smooth);
            rumble += highPass * (smooth - rumble);
            sound[i] = highPass > 0.0f ? smooth - rumble : smooth;
        }
    return sound;
}

} // namespace databuild
