#pragma once
// The chunk walk of a RIFF WAVE file and the OpenAL format its layout maps to.
#include "core/Types.h"

#include <span>
#include <string>

namespace Ostrel {

// The WAVE format chunk as stored (plain PCM uses the fields up to validBits).
struct WavFormatChunk {
    u16 formatTag = 0;
    u16 channels = 0;
    u32 samplesPerSec = 0;
    u32 avgBytesPerSec = 0;
    u16 blockAlign = 0;
    u16 bitsPerSample = 0;
    u16 extraSize = 0;
    u16 validBits = 0;
    u32 channelMask = 0;
    u8 subFormat[16] = {};
};

struct WavLayout {
    u32 kind = 0; // 0 no usable format chunk, 1 plain PCM (tag 1), 2 extensible (tag 0xFFFE)
    WavFormatChunk format;
    u32 dataSize = 0;
    u32 dataOffset = 0; // position of the first sample byte in the file
    bool hasData = false;
    std::string error; // why the file was rejected; empty when it was not
};

// Walks the chunks of a whole WAV file. A file too short for its header, or a chunk that claims
// more bytes than the file holds, is rejected: kind 0, no data, and the reason in error.
WavLayout ParseWavLayout(std::span<const u8> file);

// "AL_FORMAT_MONO16" and the like; "AL_FORMAT_UNKNOWN" for anything OpenAL cannot take,
// a sample rate of 0 or past 2^31 - 1 among them.
const char* WavFormatName(const WavLayout& layout);

} // namespace Ostrel
