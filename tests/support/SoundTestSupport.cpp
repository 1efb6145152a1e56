/*
 * Generates sine tones, opens the sound system on a chosen back-end and measures captured sound.
 * Settings reach OpenAL Soft through environment variables, which stay set after the objects here
 * are gone. To capture, create the WaveCapture first, then a ScopedSoundSystem on "wave", and
 * close that system before calling Read, so that the file is finished. PeakOf and RmsOf take the
 * mono mix that Read returns.
 */
#include "support/SoundTestSupport.h"

#include "sound/OggEncoder.h"
#include "sound/WavFormat.h"
#include "sound/WavWriter.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace testsupport {

ScopedSoundSystem::ScopedSoundSystem(const char* drivers)
{
    setenv("ALSOFT_DRIVERS", drivers, 1);
    system_ = Ostrel::CreateSoundSystem();
}

ScopedSoundSystem::~ScopedSoundSystem()
{
    Close();
}

// The destructor calls this too, so after an early Close DestroySoundSystem receives the same
// system_ a second time and has to accept it.
void ScopedSoundSystem::Close()
{
    Ostrel::DestroySoundSystem(system_);
}

std::vector<i16> SineSamples(u32 frames, u32 channels, u32 sampleRate, f32 frequency, f32 peak)
{
    std::vector<i16> samples(static_cast<size_t>(frames) * channels);
    for (u32 i = 0; i < frames; ++i) {
        // A peak of 0.5 reaches 16383.5, rounded to 16384, at the top of the wave. A peak above 1
        // would not fit into 16 bits.
        const f64 value = peak * 32767.0 * std::sin(2.0 * M_PI * frequency * i / sampleRate);
        for (u32 c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = static_cast<i16>(std::lround(value));
    }
    return samples;
}

std::vector<u8> SineWav(f32 seconds, f32 frequency, f32 peak, u32 sampleRate)
{
    // A fraction of a frame is dropped: 0.5 seconds at 22050 give 11025 frames.
    const u32 frames = static_cast<u32>(seconds * sampleRate);
    return Ostrel::EncodeWav16(SineSamples(frames, 1, sampleRate, frequency, peak), 1, sampleRate);
}

std::vector<u8> SineOgg(f32 seconds, f32 frequency, f32 peak, u32 sampleRate, u32 channels)
{
    const u32 frames = static_cast<u32>(seconds * sampleRate);
    return Ostrel::EncodeOggVorbis(SineSamples(frames, channels, sampleRate, frequency, peak), channels, sampleRate,
                                   0.3f);
}

WaveCapture::WaveCapture(const std::string& folder) : path_(folder + "/capture.wav")
{
    const std::string config = folder + "/alsoft.conf";
    WriteFileText(config, "[general]\ndrivers = wave\n[wave]\nfile = " + path_ + "\n");
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

std::vector<f32> WaveCapture::Read(u32* sampleRate) const
{
    const auto bytes = ReadFileBytes(path_);
    if (!bytes)
        return {};
    const Ostrel::WavLayout layout = Ostrel::ParseWavLayout(*bytes);
    const u32 channels = layout.format.channels;
    const u32 sampleBytes = layout.format.bitsPerSample / 8;
    // Two-byte samples are read as integers and four-byte ones as floats; other widths give an
    // empty result. On the empty returns the caller's sampleRate is left as it was.
    if (!layout.hasData || channels == 0 || (sampleBytes != 2 && sampleBytes != 4))
        return {};
    if (sampleRate)
        *sampleRate = layout.format.samplesPerSec;
    const u8* data = bytes->data() + layout.dataOffset;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo hold 2 frames.
    const size_t frames = layout.dataSize / (channels * sampleBytes);
    std::vector<f32> mix(frames);
    for (size_t i = 0; i < frames; ++i) {
        f32 sum = 0;
        for (u32 c = 0; c < channels; ++c) {
            // Samples are copied out with memcpy because the data may start at an address not
            // aligned for their type.
            const u8* p = data + (i * channels + c) * sampleBytes;
            if (sampleBytes == 4) {
                f32 v;
                std::memcpy(&v, p, 4);
                sum += v;
            } else {
                i16 v;
                std::memcpy(&v, p, 2);
                sum += v / 32768.0f;
            }
        }
        // A tone on one of two channels comes out at half its level, and opposite channels cancel
        // out.
        mix[i] = sum / static_cast<f32>(channels);
    }
    return mix;
}

f32 PeakOf(const std::vector<f32>& samples, size_t begin, size_t end)
{
    end = std::min(end, samples.size());
    f32 peak = 0;
    for (size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

f32 RmsOf(const std::vector<f32>& samples, size_t begin, size_t end)
{
    // The check below also keeps the unsigned end - begin from wrapping and the division from
    // meeting zero. A full sine of peak 0.5 gives about 0.354.
    end = std::min(end, samples.size());
    if (end <= begin)
        return 0;
    f64 sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<f64>(samples[i]) * samples[i];
    return static_cast<f32>(std::sqrt(sum / static_cast<f64>(end - begin)));
}

} // namespace testsupport
