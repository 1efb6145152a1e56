/*
 * Encodes generated tones to Ogg Vorbis in memory, loads them through OggSoundFile and compares
 * what comes back with what went in. A sound can be decoded at once or on demand while it is read,
 * and both ways are held to the same lengths, formats and samples. Damaged streams are built in
 * memory as well and may only lead to short or empty reads.
 */
#include "sound/ByteSource.h"
#include "sound/OggEncoder.h"
#include "sound/OggSoundFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Ostrel;

namespace {

constexpr u32 Rate = 22050;

// frames of a 440 Hz tone at half scale on every channel.
std::vector<i16> Tone(u32 frames, u32 channels)
{
    std::vector<i16> samples(static_cast<size_t>(frames) * channels);
    for (u32 i = 0; i < frames; ++i)
        for (u32 c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<i16>(16000 * std::sin(2 * M_PI * 440 * i / Rate));
    return samples;
}

std::unique_ptr<OggSoundFile> Load(const std::vector<u8>& bytes, bool decodeWhole)
{
    return std::make_unique<OggSoundFile>(std::make_unique<MemoryByteSource>(bytes, "test.ogg"), decodeWhole);
}

// TotalBytes counts bytes, so half as many 16-bit samples fit. Shrinking to what ReadAt delivered
// makes a short read show as a shorter vector instead of trailing zeros.
std::vector<i16> ReadAll(OggSoundFile& sound)
{
    std::vector<i16> samples(sound.TotalBytes() / 2);
    const u32 got = sound.ReadAt(0, samples.data(), sound.TotalBytes());
    samples.resize(got / 2);
    return samples;
}

} // namespace

TEST(OggSoundFile, DecodesAGeneratedStreamWholeAndStreamed)
{
    const std::vector<i16> tone = Tone(Rate / 2, 1);
    const std::vector<u8> bytes = EncodeOggVorbis(tone, 1, Rate, 0.3f);
    ASSERT_FALSE(bytes.empty());
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "streamed");
        auto sound = Load(bytes, whole);
        // Stops if the sound ended up in the other mode, since the checks below would then pass
        // without covering this one.
        ASSERT_TRUE(sound->DecodedWhole() == whole);
        EXPECT_EQ(sound->SampleRate(), Rate);
        EXPECT_EQ(sound->Channels(), 1u);
        EXPECT_EQ(sound->FormatName(), "AL_FORMAT_MONO16");
        EXPECT_EQ(sound->BytesPerFrame(), 2u);
        EXPECT_EQ(sound->LengthInSamples(), static_cast<i64>(tone.size())) << "the length is sample exact";
        EXPECT_EQ(sound->TotalBytes(), tone.size() * 2);

        const std::vector<i16> decoded = ReadAll(*sound);
        ASSERT_EQ(decoded.size(), tone.size());
        // Vorbis is lossy, so the samples are not compared for equality. The summed squared error
        // over the summed squared tone must stay below 0.01, which puts the noise at least 20 dB
        // under the signal.
        double error = 0, power = 0;
        for (size_t i = 0; i < tone.size(); ++i) {
            error += std::pow(decoded[i] - tone[i], 2);
            power += std::pow(tone[i], 2);
        }
        EXPECT_LT(error / power, 0.01) << "the decoded tone matches the encoded one";

        i16 tail[64];
        EXPECT_EQ(sound->ReadAt(sound->TotalBytes(), tail, sizeof tail), 0u) << "nothing after the end";
        EXPECT_EQ(sound->ReadAt(sound->TotalBytes() - 8, tail, sizeof tail), 8u);
    }
}

TEST(OggSoundFile, StreamedReadsSeekAnywhere)
{
    const std::vector<i16> tone = Tone(Rate, 2);
    auto whole = Load(EncodeOggVorbis(tone, 2, Rate, 0.3f), true);
    auto streamed = Load(EncodeOggVorbis(tone, 2, Rate, 0.3f), false);
    // Jumps forward, back, forward and back again, so a reader that can only go on from its last
    // place fails. The stream has 22050 * 4 = 88200 bytes, so even the read from 80000 to 84000 is
    // a full one.
    for (u32 position : {40000u, 4u, 80000u, 0u}) {
        std::vector<u8> a(4000), b(4000);
        ASSERT_EQ(whole->ReadAt(position, a.data(), 4000), 4000u);
        ASSERT_EQ(streamed->ReadAt(position, b.data(), 4000), 4000u);
        EXPECT_EQ(a, b) << "at " << position;
    }
}

TEST(OggSoundFile, FormatFollowsTheChannelCount)
{
    struct Case {
        u32 channels;
        const char* name;
        u32 frameBytes;
    };
    // Three channels have no format name, but the frame size is still 3 * 2 = 6 bytes and the
    // length 2000 * 6 = 12000.
    const Case cases[] = {{1, "AL_FORMAT_MONO16", 2},
                          {2, "AL_FORMAT_STEREO16", 4},
                          {4, "AL_FORMAT_QUAD16", 8},
                          {6, "AL_FORMAT_51CHN16", 12},
                          {3, "AL_FORMAT_UNKNOWN", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        auto sound = Load(EncodeOggVorbis(Tone(2000, c.channels), c.channels, Rate, 0.1f), false);
        EXPECT_EQ(sound->FormatName(), c.name);
        EXPECT_EQ(sound->BytesPerFrame(), c.frameBytes);
        EXPECT_EQ(sound->TotalBytes(), 2000u * c.frameBytes);
    }
}

TEST(OggSoundFile, DamagedStreamsNeverReadOutOfBounds)
{
    const std::vector<u8> good = EncodeOggVorbis(Tone(Rate, 1), 1, Rate, 0.3f);
    // Starts with the Ogg page tag, so a check of the first four bytes is not enough to refuse it.
    std::vector<u8> garbage(4000, 0x5A);
    std::copy_n("OggS", 4, garbage.begin());
    // Holds the identification header but not the setup header, without which Vorbis cannot be
    // decoded.
    std::vector<u8> headerOnly(good.begin(), good.begin() + 60);
    std::vector<u8> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<u8> flipped = good;
    for (size_t i = good.size() / 3; i < good.size() * 2 / 3; i += 7)
        flipped[i] ^= 0xFF;

    for (bool whole : {true, false}) {
        for (const auto& bytes : {garbage, headerOnly, std::vector<u8>()}) {
            auto sound = Load(bytes, whole);
            EXPECT_EQ(sound->FormatName(), "AL_FORMAT_UNKNOWN");
            EXPECT_EQ(sound->TotalBytes(), 0u);
            u8 out[16];
            EXPECT_EQ(sound->ReadAt(0, out, sizeof out), 0u);
        }
        // How much of these decodes is left open. Only the bound is checked: no more bytes come
        // back than TotalBytes stated.
        for (const auto& bytes : {cut, flipped}) {
            auto sound = Load(bytes, whole);
            const std::vector<i16> decoded = ReadAll(*sound);
            EXPECT_LE(decoded.size() * 2, sound->TotalBytes());
        }
    }
}
