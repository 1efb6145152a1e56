/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, with each
 * number written low byte first whatever the host's byte order.
 */
#include "sound/WavWriter.h"

namespace Ostrel {

namespace {

void Put32(std::vector<u8>& out, u32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

void Put16(std::vector<u8>& out, u16 value)
{
    out.push_back(static_cast<u8>(value));
    out.push_back(static_cast<u8>(value >> 8));
}

void PutId(std::vector<u8>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

} // namespace

std::vector<u8> EncodeWav16(std::span<const i16> samples, u32 channels, u32 sampleRate)
{
    const u32 dataSize = static_cast<u32>(samples.size() * 2);
    const u16 blockAlign = static_cast<u16>(channels * 2);
    std::vector<u8> out;
    out.reserve(44 + dataSize);
    PutId(out, "RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    Put32(out, 36 + dataSize);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // plain PCM
    Put16(out, static_cast<u16>(channels));
    Put32(out, sampleRate);
    // Bytes per second: stereo at 44100 has a block of 4 bytes, giving 176400.
    Put32(out, sampleRate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutId(out, "data");
    Put32(out, dataSize);
    for (i16 sample : samples)
        Put16(out, static_cast<u16>(sample));
    return out;
}

} // namespace Ostrel
